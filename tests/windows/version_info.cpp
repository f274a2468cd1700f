// Reads a program's version resource as Explorer's Details tab does: the
// numbers of its fixed part, then each string looked up under the first
// translation that VarFileInfo declares, by that language and code page.
// Writes one line for each, in UTF-8: "FileVersion=1.2.3.0"; a string not
// found under the translation gets no line.
//   version_info program.exe
#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

const wchar_t* const kStrings[] = {L"FileDescription", L"FileVersion",      L"InternalName",
                                   L"LegalCopyright",  L"OriginalFilename", L"ProductName",
                                   L"ProductVersion"};

void write(const std::wstring& line) {
  const std::wstring ended = line + L"\n";
  const int size = WideCharToMultiByte(CP_UTF8, 0, ended.data(), static_cast<int>(ended.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string bytes(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, ended.data(), static_cast<int>(ended.size()), bytes.data(), size,
                      nullptr, nullptr);
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), size, &written, nullptr);
}

std::wstring dotted(DWORD high, DWORD low) {
  return std::to_wstring(HIWORD(high)) + L"." + std::to_wstring(LOWORD(high)) + L"." +
         std::to_wstring(HIWORD(low)) + L"." + std::to_wstring(LOWORD(low));
}

// What VerQueryValueW finds at `path` in the resource, and its length in the
// units of its kind (characters for a string), or nullptr.
void* value_at(std::vector<char>& resource, const std::wstring& path, UINT& length) {
  void* value = nullptr;
  if (!VerQueryValueW(resource.data(), path.c_str(), &value, &length)) return nullptr;
  return value;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(argv[1], &ignored);
  if (size == 0) return 1;
  std::vector<char> resource(size);
  if (!GetFileVersionInfoW(argv[1], 0, size, resource.data())) return 1;

  UINT length = 0;
  if (const auto* fixed = static_cast<VS_FIXEDFILEINFO*>(value_at(resource, L"\\", length))) {
    write(L"FILEVERSION=" + dotted(fixed->dwFileVersionMS, fixed->dwFileVersionLS));
    write(L"PRODUCTVERSION=" + dotted(fixed->dwProductVersionMS, fixed->dwProductVersionLS));
  }
  const auto* translation =
      static_cast<const WORD*>(value_at(resource, L"\\VarFileInfo\\Translation", length));
  if (translation == nullptr || length < 2 * sizeof(WORD)) return 1;
  wchar_t table[9];
  std::swprintf(table, 9, L"%04x%04x", translation[0], translation[1]);
  write(std::wstring(L"Translation=") + table);
  for (const wchar_t* name : kStrings) {
    const std::wstring path = std::wstring(L"\\StringFileInfo\\") + table + L"\\" + name;
    if (const auto* text = static_cast<const wchar_t*>(value_at(resource, path, length))) {
      // The length counts the string's terminating null, where there is one.
      write(std::wstring(name) + L"=" + std::wstring(text, wcsnlen(text, length)));
    }
  }
  return 0;
}
