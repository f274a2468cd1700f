#pragma once

#include <array>
#include <streambuf>
#include <string>

namespace console {

// The characters that the numbers are read from, made of the bytes of a
// source buffer as Windows writes text files: a byte order mark at the very
// start is skipped, and text in UTF-16, little- or big-endian as its mark
// says, is read as the same characters, one byte each. A character outside
// ASCII in UTF-16 becomes kNoNumber, as does a last byte with no partner.
// Anywhere but at the start a mark is bytes like any other.
//
// Nothing is taken from the source before the reader asks for a character,
// and then no more than one character, or at the start what deciding on a
// mark needs: a first byte that no mark begins with is handed on at once.
// The last character taken can be put back, as with std::cin's own buffer.
class InputText : public std::streambuf {
 public:
  // Stands for what no number holds, in the place of a character that has no
  // single byte here.
  static constexpr char kNoNumber = '?';

  explicit InputText(std::streambuf& source) : source_(source) {}

 protected:
  int_type underflow() override;

 private:
  enum class Encoding { kUndecided, kBytes, kUtf16LittleEndian, kUtf16BigEndian };

  int_type first_characters();
  int_type next_character();
  int_type utf16_character();
  int_type offer(int_type character);

  std::streambuf& source_;
  Encoding encoding_ = Encoding::kUndecided;
  // The bytes that the look for a mark took and found to be text.
  std::string start_;
  // The character before the reader's, and the reader's.
  std::array<char, 2> last_two_{};
};

}  // namespace console
