#include "console/posix/charset.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>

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
      is_cp866_(is_cp866(codeset)) {}

Charset::~Charset() {
  if (encoder_ != kClosed) iconv_close(encoder_);
  if (decoder_ != kClosed) iconv_close(decoder_);
}

void Charset::encode(std::string_view cp866, std::string& out) {
  if (is_cp866_) {
    out.append(cp866);
    return;
  }
  if (encoder_ == kClosed) encoder_ = iconv_open(codeset_.c_str(), "WCHAR_T");
  if (encoder_ == kClosed) encoder_ = iconv_open("UTF-8", "WCHAR_T");

  std::array<wchar_t, 64> wide;
  std::array<char, 512> bytes;
  while (!cp866.empty()) {
    const std::size_t count = std::min(cp866.size(), wide.size());
    std::transform(cp866.begin(), cp866.begin() + count, wide.begin(),
                   [](char c) { return static_cast<wchar_t>(cp866::to_unicode(c)); });
    cp866.remove_prefix(count);

    char* in = reinterpret_cast<char*>(wide.data());
    std::size_t in_left = count * sizeof(wchar_t);
    while (in_left > 0) {
      char* produced = bytes.data();
      std::size_t room = bytes.size();
      const bool stopped =
          iconv(encoder_, &in, &in_left, &produced, &room) == static_cast<std::size_t>(-1);
      out.append(bytes.data(), produced);
      if (stopped && errno != E2BIG) {
        // The set lacks this character (or cannot take anything at all).
        out += '?';
        in += sizeof(wchar_t);
        in_left -= sizeof(wchar_t);
      }
    }
  }
  // Leave a stateful set in its initial shift state after every text.
  char* produced = bytes.data();
  std::size_t room = bytes.size();
  iconv(encoder_, nullptr, nullptr, &produced, &room);
  out.append(bytes.data(), produced);
}

unsigned char Charset::decode(unsigned char lead, KeyBytes& bytes) {
  if (lead < 0x80 || is_cp866_) return lead;
  if (decoder_ == kClosed) decoder_ = iconv_open("WCHAR_T", codeset_.c_str());
  if (decoder_ == kClosed) return '?';

  std::array<char, 8> character{static_cast<char>(lead)};
  std::size_t length = 1;
  for (;;) {
    wchar_t wide = 0;
    char* in = character.data();
    std::size_t in_left = length;
    char* out = reinterpret_cast<char*>(&wide);
    std::size_t room = sizeof wide;
    iconv(decoder_, nullptr, nullptr, nullptr, nullptr);
    const bool stopped =
        iconv(decoder_, &in, &in_left, &out, &room) == static_cast<std::size_t>(-1);
    if (room == 0) return cp866::from_unicode(static_cast<char32_t>(wide)).value_or('?');
    // Only a character still incomplete is worth another byte.
    if (!stopped || errno != EINVAL || length == character.size()) return '?';
    const auto next = bytes.next_soon();
    if (!next) return '?';
    character[length++] = static_cast<char>(*next);
  }
}

}  // namespace console::posix
