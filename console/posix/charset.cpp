#include "console/posix/charset.h"

#include <langinfo.h>
#include <locale.h>
// newlocale() and nl_langinfo_l() are declared here on macOS and the BSDs, and
// by the two above where this header is gone (glibc, musl).
#if __has_include(<xlocale.h>)
#include <xlocale.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <span>

#include "console/cp866.h"

namespace console::posix {
namespace {

// Upper case, letters and digits only: "utf8", "UTF-8" and "Utf_8" are one set.
std::string normalized(std::string_view name) {
  std::string result;
  for (const unsigned char c : name) {
    if (std::isalnum(c)) result += static_cast<char>(std::toupper(c));
  }
  return result;
}

bool is_cp866(std::string_view codeset) {
  const std::string name = normalized(codeset);
  return name == "IBM866" || name == "CP866" || name == "866" || name == "CSIBM866";
}

bool is_ascii(std::string_view codeset) {
  const std::string name = normalized(codeset);
  return name == "ANSIX341968" || name == "ASCII" || name == "USASCII";
}

// Code points, as iconv takes and gives them under a name that every C
// library knows: UCS-4 in this machine's byte order. (WCHAR_T means them
// only in some: not in GNU libiconv, nor in macOS's iconv.) glibc converts
// UCS-4 itself, where UTF-32 would load a module of its own for each run.
constexpr const char* kCodePoints = std::endian::native == std::endian::big ? "UCS-4BE" : "UCS-4LE";
constexpr auto kFailed = static_cast<std::size_t>(-1);

// iconv() takes its input as char** in POSIX, and as const char** in older
// NetBSD and in illumos: the input is passed as the C library declares it.
template <typename Input>
std::size_t call_iconv(std::size_t (*convert)(iconv_t, Input**, std::size_t*, char**, std::size_t*),
                       iconv_t converter, char** in, std::size_t* in_left, char** out,
                       std::size_t* out_left) {
  return convert(converter, const_cast<Input**>(in), in_left, out, out_left);
}

std::size_t convert(iconv_t converter, char** in, std::size_t* in_left, char** out,
                    std::size_t* out_left) {
  return call_iconv(iconv, converter, in, in_left, out, out_left);
}

// The UTF-8 form of a code point of code page 866's, all below U+10000: one
// byte for ASCII, two for the letters, three for box drawing and most signs.
void append_utf8(char32_t code_point, std::string& out) {
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | code_point >> 6);
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | code_point >> 12);
    out += static_cast<char>(0x80 | (code_point >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

// The locale name that LC_CTYPE takes from the environment.
std::string_view ctype_locale_name() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

// A locale named C, POSIX or with a UTF-8 codeset means UTF-8 whether it is
// installed or not (a missing one leaves the C locale, whose ASCII we show as
// UTF-8). Knowing that from the name spares loading the locale, which maps
// and touches every one of its categories.
bool name_means_utf8(std::string_view name) {
  if (name == "C" || name == "POSIX") return true;
  const auto dot = name.find('.');
  if (dot == std::string_view::npos) return false;
  const auto codeset = name.substr(dot + 1, name.find('@', dot) - dot - 1);
  return normalized(codeset) == "UTF8";
}

}  // namespace

std::string user_codeset() {
  if (name_means_utf8(ctype_locale_name())) return "UTF-8";
  const locale_t locale = newlocale(LC_CTYPE_MASK, "", locale_t{});
  if (locale == locale_t{}) return "UTF-8";
  std::string codeset = nl_langinfo_l(CODESET, locale);
  freelocale(locale);
  return codeset;
}

Charset::Charset(std::string_view codeset)
    : codeset_(is_ascii(codeset) ? std::string("UTF-8") : std::string(codeset)),
      is_cp866_(is_cp866(codeset)),
      is_utf8_(normalized(codeset_) == "UTF8") {}

Charset::~Charset() {
  if (encoder_ != kClosed) iconv_close(encoder_);
  if (decoder_ != kClosed) iconv_close(decoder_);
}

void Charset::encode(std::string_view cp866, std::string& out) {
  if (is_cp866_) {
    out.append(cp866);
    return;
  }
  if (!is_utf8_ && encoder_ == kClosed) {
    encoder_ = iconv_open(codeset_.c_str(), kCodePoints);
    // A set that the C library cannot convert to gets UTF-8, as the C locale does.
    is_utf8_ = encoder_ == kClosed;
  }
  if (is_utf8_) {
    for (const char c : cp866) append_utf8(cp866::to_unicode(static_cast<unsigned char>(c)), out);
    return;
  }
  std::array<char32_t, 64> chunk;
  while (!cp866.empty()) {
    const std::size_t count = std::min(cp866.size(), chunk.size());
    std::transform(cp866.begin(), cp866.begin() + count, chunk.begin(),
                   [](char c) { return cp866::to_unicode(static_cast<unsigned char>(c)); });
    cp866.remove_prefix(count);
    const std::span<const char32_t> characters(chunk.data(), count);
    const std::size_t start = out.size();
    if (encode_exactly(characters, out)) continue;
    // The set lacks one of them: again one at a time, each from the initial
    // shift state, so that what the set lacks is dropped whole.
    out.resize(start);
    iconv(encoder_, nullptr, nullptr, nullptr, nullptr);
    for (const char32_t& character : characters) {
      const std::size_t before = out.size();
      if (encode_exactly({&character, 1}, out)) continue;
      out.resize(before);
      iconv(encoder_, nullptr, nullptr, nullptr, nullptr);
      out += '?';
    }
  }
}

// A character that the set lacks makes iconv fail with EILSEQ in most C
// libraries; musl's puts a '*' in its place instead and counts it among the
// conversions that cannot be undone, in what iconv returns.
bool Charset::encode_exactly(std::span<const char32_t> characters, std::string& out) {
  char* in = reinterpret_cast<char*>(const_cast<char32_t*>(characters.data()));
  std::size_t in_left = characters.size_bytes();
  // Room for a whole chunk in any set, so that no count is lost to E2BIG.
  std::array<char, 512> bytes;
  for (bool shift_state_reset = false; !shift_state_reset;) {
    char* produced = bytes.data();
    std::size_t room = bytes.size();
    const bool converting = in_left > 0;
    // Once the input is all taken, the set is put back in its initial shift state.
    const std::size_t result = converting ? convert(encoder_, &in, &in_left, &produced, &room)
                                          : convert(encoder_, nullptr, nullptr, &produced, &room);
    out.append(bytes.data(), produced);
    if (result == kFailed && errno == E2BIG) continue;
    if (result != 0) return false;
    shift_state_reset = !converting;
  }
  return true;
}

unsigned char Charset::decode(unsigned char lead, KeyBytes& bytes) {
  if (lead < 0x80 || is_cp866_) return lead;
  if (decoder_ == kClosed) decoder_ = iconv_open(kCodePoints, codeset_.c_str());
  if (decoder_ == kClosed) return '?';

  std::array<char, 8> character{static_cast<char>(lead)};
  std::size_t length = 1;
  for (;;) {
    char32_t code_point = 0;
    char* in = character.data();
    std::size_t in_left = length;
    char* out = reinterpret_cast<char*>(&code_point);
    std::size_t room = sizeof code_point;
    iconv(decoder_, nullptr, nullptr, nullptr, nullptr);
    const std::size_t result = convert(decoder_, &in, &in_left, &out, &room);
    // A positive count: the C library made up the character (musl's '*').
    if (room == 0) return result == 0 ? cp866::from_unicode(code_point).value_or('?') : '?';
    // Only a character still incomplete is worth another byte.
    if (result != kFailed || errno != EINVAL || length == character.size()) return '?';
    const auto next = bytes.next_soon();
    if (!next) return '?';
    character[length++] = static_cast<char>(*next);
  }
}

}  // namespace console::posix
