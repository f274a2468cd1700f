#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

// Code page 866, the DOS Cyrillic set in which every text of the program is
// held. Its lower half is ASCII; the table gives the upper half in Unicode.
namespace console::cp866 {

inline constexpr std::array<char16_t, 128> kUpperHalf = {
    // 0x80-0x9F: А-Я, 0xA0-0xAF: а-п
    u'А', u'Б', u'В', u'Г', u'Д', u'Е', u'Ж', u'З', u'И', u'Й', u'К', u'Л', u'М', u'Н', u'О', u'П',
    u'Р', u'С', u'Т', u'У', u'Ф', u'Х', u'Ц', u'Ч', u'Ш', u'Щ', u'Ъ', u'Ы', u'Ь', u'Э', u'Ю', u'Я',
    u'а', u'б', u'в', u'г', u'д', u'е', u'ж', u'з', u'и', u'й', u'к', u'л', u'м', u'н', u'о', u'п',
    // 0xB0-0xDF: shades, box drawing and blocks
    u'░', u'▒', u'▓', u'│', u'┤', u'╡', u'╢', u'╖', u'╕', u'╣', u'║', u'╗', u'╝', u'╜', u'╛', u'┐',
    u'└', u'┴', u'┬', u'├', u'─', u'┼', u'╞', u'╟', u'╚', u'╔', u'╩', u'╦', u'╠', u'═', u'╬', u'╧',
    u'╨', u'╤', u'╥', u'╙', u'╘', u'╒', u'╓', u'╫', u'╪', u'┘', u'┌', u'█', u'▄', u'▌', u'▐', u'▀',
    // 0xE0-0xEF: р-я, 0xF0-0xFF: Ё, ё, Ukrainian and Belarusian letters, signs
    u'р', u'с', u'т', u'у', u'ф', u'х', u'ц', u'ч', u'ш', u'щ', u'ъ', u'ы', u'ь', u'э', u'ю', u'я',
    u'Ё', u'ё', u'Є', u'є', u'Ї', u'ї', u'Ў', u'ў', u'°', u'∙', u'·', u'√', u'№', u'¤', u'■',
    u'\u00A0'};

constexpr char32_t to_unicode(unsigned char byte) {
  return byte < 0x80 ? char32_t{byte} : char32_t{kUpperHalf[byte - 0x80]};
}

constexpr std::optional<unsigned char> from_unicode(char32_t code_point) {
  if (code_point < 0x80) return static_cast<unsigned char>(code_point);
  for (std::size_t i = 0; i < kUpperHalf.size(); ++i) {
    if (kUpperHalf[i] == code_point) return static_cast<unsigned char>(0x80 + i);
  }
  return std::nullopt;
}

// A text turned into code page 866 bytes while compiling, so that the source
// keeps it readable as UTF-8.
template <std::size_t N>
struct Text {
  std::array<char, N> bytes{};
  std::size_t size = 0;

  constexpr std::string_view view() const { return {bytes.data(), size}; }
  constexpr operator std::string_view() const { return view(); }
};

namespace detail {

// A malformed literal or a character outside the set stops the compilation
// here, since nothing may throw in a constant expression.
inline void not_in_code_page_866() {}

constexpr char32_t next_code_point(const char8_t* utf8, std::size_t& i) {
  const unsigned char lead = utf8[i++];
  if (lead < 0x80) return lead;
  const int continuation = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  if (continuation == 0) not_in_code_page_866();
  char32_t code_point = lead & (0x3F >> continuation);
  for (int k = 0; k < continuation; ++k) {
    const unsigned char next = utf8[i++];
    if ((next & 0xC0) != 0x80) not_in_code_page_866();
    code_point = (code_point << 6) | (next & 0x3F);
  }
  return code_point;
}

}  // namespace detail

template <std::size_t N>
consteval Text<N> text(const char8_t (&utf8)[N]) {
  Text<N> result;
  for (std::size_t i = 0; i + 1 < N;) {
    const auto byte = from_unicode(detail::next_code_point(utf8, i));
    if (!byte) detail::not_in_code_page_866();
    result.bytes[result.size++] = static_cast<char>(*byte);
  }
  return result;
}

}  // namespace console::cp866
