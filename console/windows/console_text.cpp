#include "console/windows/console_text.h"

#include "console/cp866.h"

namespace console::windows {

std::wstring console_text(std::string_view cp866) {
  std::wstring text;
  text.reserve(cp866.size());
  for (const char byte : cp866) {
    if (byte == '\n') text += L'\r';
    // Every character of code page 866 lies in the Basic Multilingual Plane.
    text += static_cast<wchar_t>(cp866::to_unicode(static_cast<unsigned char>(byte)));
  }
  return text;
}

std::string file_text(std::string_view cp866) {
  std::string text;
  text.reserve(cp866.size());
  for (const char byte : cp866) {
    if (byte == '\n') text += '\r';
    text += byte;
  }
  return text;
}

}  // namespace console::windows
