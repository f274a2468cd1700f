#include "console/input_text.h"

#include <string_view>

namespace console {
namespace {

struct Mark {
  std::string_view bytes;
  bool utf16;
  bool little_endian;
};

constexpr std::array kMarks = {
    Mark{"\xEF\xBB\xBF", false, false},
    Mark{"\xFF\xFE", true, true},
    Mark{"\xFE\xFF", true, false},
};

bool begins_a_mark(std::string_view bytes) {
  for (const Mark& mark : kMarks) {
    if (mark.bytes.starts_with(bytes)) return true;
  }
  return false;
}

const Mark* mark_of(std::string_view bytes) {
  for (const Mark& mark : kMarks) {
    if (mark.bytes == bytes) return &mark;
  }
  return nullptr;
}

}  // namespace

InputText::int_type InputText::underflow() {
  if (encoding_ == Encoding::kUndecided) return first_characters();
  return offer(next_character());
}

// Takes bytes while they may still be the start of a mark. A mark found is
// dropped and decides how the rest is read; anything else is the text's own
// start, and the rest is bytes.
InputText::int_type InputText::first_characters() {
  encoding_ = Encoding::kBytes;
  for (;;) {
    const int_type byte = source_.sbumpc();
    // The end of the input is not asked for twice: at a console it would be
    // waited for again.
    if (traits_type::eq_int_type(byte, traits_type::eof())) break;
    start_ += traits_type::to_char_type(byte);
    if (const Mark* mark = mark_of(start_)) {
      if (mark->utf16) {
        encoding_ = mark->little_endian ? Encoding::kUtf16LittleEndian : Encoding::kUtf16BigEndian;
      }
      start_.clear();
      return offer(next_character());
    }
    if (!begins_a_mark(start_)) break;
  }
  if (start_.empty()) return traits_type::eof();
  setg(start_.data(), start_.data(), start_.data() + start_.size());
  return traits_type::to_int_type(start_.front());
}

InputText::int_type InputText::next_character() {
  if (encoding_ == Encoding::kBytes) return source_.sbumpc();
  return utf16_character();
}

InputText::int_type InputText::utf16_character() {
  const int_type first = source_.sbumpc();
  if (traits_type::eq_int_type(first, traits_type::eof())) return first;
  const int_type second = source_.sbumpc();
  if (traits_type::eq_int_type(second, traits_type::eof())) return kNoNumber;
  const int_type unit =
      encoding_ == Encoding::kUtf16LittleEndian ? first | second << 8 : first << 8 | second;
  return unit < 0x80 ? unit : kNoNumber;
}

// Puts `character` where the reader takes it from, after the one before it.
InputText::int_type InputText::offer(int_type character) {
  if (traits_type::eq_int_type(character, traits_type::eof())) return character;
  char* const before = eback() == nullptr ? &last_two_[1] : &last_two_[0];
  if (eback() != nullptr) last_two_[0] = egptr()[-1];
  last_two_[1] = traits_type::to_char_type(character);
  setg(before, &last_two_[1], &last_two_[1] + 1);
  return character;
}

}  // namespace console
