// Arbitrary code page 866 text written in a terminal character set and read
// back character by character, as the key read reads it. Input: a byte that
// chooses the set, then the text.
//
// Every character that the set holds must come back as it was, and every
// other one as '?'. Which characters a set holds, the C library's own
// conversion from code page 866 (CP866, as every C library names it) says.

#include <iconv.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "terminal_sets.h"

namespace {

class TextBytes : public console::posix::KeyBytes {
 public:
  explicit TextBytes(std::string_view text) : text_(text) {}
  std::optional<unsigned char> next() override { return next_soon(); }
  std::optional<unsigned char> next_soon() override {
    if (text_.empty()) return std::nullopt;
    const unsigned char byte = text_.front();
    text_.remove_prefix(1);
    return byte;
  }

 private:
  std::string_view text_;
};

// Which code page 866 bytes the set can hold, by the C library.
std::array<bool, 256> held_by(const char* codeset) {
  std::array<bool, 256> held{};
  const iconv_t converter = iconv_open(codeset, "CP866");
  if (converter == reinterpret_cast<iconv_t>(-1)) std::abort();
  for (int byte = 0; byte < 256; ++byte) {
    char in_byte = static_cast<char>(byte);
    std::array<char, 8> out;
    char* in = &in_byte;
    char* produced = out.data();
    std::size_t in_left = 1, room = out.size();
    held[byte] = iconv(converter, &in, &in_left, &produced, &room) != static_cast<std::size_t>(-1);
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(converter);
  return held;
}

const std::array<bool, 256>& held_in(std::uint8_t choice) {
  static const auto held = [] {
    std::array<std::array<bool, 256>, terminal_codesets.size()> by_set;
    for (std::size_t i = 0; i < by_set.size(); ++i) by_set[i] = held_by(terminal_codesets[i]);
    return by_set;
  }();
  return held[terminal_set_index(choice)];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  console::posix::Charset& set = terminal_set(data[0]);
  const std::array<bool, 256>& held = held_in(data[0]);
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  std::string written;
  set.encode(text, written);

  std::string expected;
  for (const unsigned char c : text) expected += held[c] ? static_cast<char>(c) : '?';
  std::string read_back;
  TextBytes bytes(written);
  while (const auto lead = bytes.next()) read_back += static_cast<char>(set.decode(*lead, bytes));
  if (read_back != expected) std::abort();
  return 0;
}
