#include <windows.h>

#include <stdexcept>
#include <string>

#include "iconv_helper.h"

// The tests' oracle for code page 866 on Windows: the system's own tables.
namespace {

UINT code_page(const char* name) {
  const std::string_view view(name);
  if (view == "UTF-8") return CP_UTF8;
  if (view == "CP866") return 866;
  throw std::invalid_argument(name);
}

}  // namespace

std::string iconv_convert(std::string_view text, const char* from, const char* to) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  std::wstring wide(text.size(), L'\0');
  wide.resize(MultiByteToWideChar(code_page(from), 0, text.data(), size, wide.data(), size));
  const int wide_size = static_cast<int>(wide.size());
  std::string result(4 * wide.size(), '\0');
  result.resize(WideCharToMultiByte(code_page(to), 0, wide.data(), wide_size, result.data(),
                                    static_cast<int>(result.size()), nullptr, nullptr));
  return result;
}
