#pragma once

// The bytes that reach standard output while a test writes, on Windows: what
// the terminal tests compare with the text they wrote.

#include <windows.h>

#include <string>

#include "iconv_helper.h"

// Standard output's handle taken over by a file, to see the bytes that reach it.
class CapturedStdout {
 public:
  CapturedStdout() : saved_(GetStdHandle(STD_OUTPUT_HANDLE)) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    GetTempFileNameW(folder, L"out", 0, path_);
    file_ = CreateFileW(path_, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
    SetStdHandle(STD_OUTPUT_HANDLE, file_);
  }
  ~CapturedStdout() {
    SetStdHandle(STD_OUTPUT_HANDLE, saved_);
    CloseHandle(file_);
    DeleteFileW(path_);
  }
  CapturedStdout(const CapturedStdout&) = delete;
  CapturedStdout& operator=(const CapturedStdout&) = delete;

  // Everything written to the handle so far.
  std::string bytes() const {
    const HANDLE file = CreateFileW(path_, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
    std::string data;
    char chunk[4096];
    DWORD count = 0;
    while (ReadFile(file, chunk, sizeof chunk, &count, nullptr) && count != 0) {
      data.append(chunk, count);
    }
    CloseHandle(file);
    return data;
  }

 private:
  HANDLE saved_;
  wchar_t path_[MAX_PATH];
  HANDLE file_;
};

// A console program's output goes in code page 866 whatever the locale: nothing to set.
struct OutputLocale {};

// Text as it reaches a file: the code page 866 bytes with CR LF line ends.
inline std::string as_written(const std::string& utf8) {
  std::string bytes;
  for (const char byte : cp866_of(utf8)) {
    if (byte == '\n') bytes += '\r';
    bytes += byte;
  }
  return bytes;
}
