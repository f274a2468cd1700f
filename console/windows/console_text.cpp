#include "console/windows/console_text.h"

#include "console/cp866.h"

namespace console::windows {
namespace {

// Each byte as `character` gives it, with a CR before each LF.
template <class String, class Character>
String with_crlf(std::string_view cp866, Character character) {
  String text;
  text.reserve(cp866.size());
  for (const char byte : cp866) {
    if (byte == '\n') text += character('\r');
    text += character(byte);
  }
  return text;
}

}  // namespace

std::wstring console_text(std::string_view cp866) {
  return with_crlf<std::wstring>(cp866, [](char byte) {
    // Every character of code page 866 lies in the Basic Multilingual Plane.
    return static_cast<wchar_t>(cp866::to_unicode(static_cast<unsigned char>(byte)));
  });
}

std::string file_text(std::string_view cp866) {
  return with_crlf<std::string>(cp866, [](char byte) { return byte; });
}

}  // namespace console::windows
