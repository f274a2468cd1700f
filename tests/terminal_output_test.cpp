#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "console/terminal.h"
#include "iconv_helper.h"

namespace {

#ifdef _WIN32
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

// Text as it reaches a file: the code page 866 bytes with CR LF line ends.
std::string as_written(const std::string& utf8) {
  std::string bytes;
  for (const char byte : cp866_of(utf8)) {
    if (byte == '\n') bytes += '\r';
    bytes += byte;
  }
  return bytes;
}
#else
// Standard output's file descriptor taken over by a file, to see the bytes
// that reach it.
class CapturedStdout {
 public:
  CapturedStdout() : file_(std::tmpfile()), saved_(dup(STDOUT_FILENO)) {
    std::fflush(stdout);
    dup2(fileno(file_), STDOUT_FILENO);
  }
  ~CapturedStdout() {
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
    std::fclose(file_);
  }
  CapturedStdout(const CapturedStdout&) = delete;
  CapturedStdout& operator=(const CapturedStdout&) = delete;

  // Everything written to the descriptor so far.
  std::string bytes() const {
    std::string data;
    char chunk[4096];
    for (off_t at = 0;;) {
      const ssize_t count = pread(fileno(file_), chunk, sizeof chunk, at);
      if (count <= 0) return data;
      data.append(chunk, static_cast<std::size_t>(count));
      at += count;
    }
  }

 private:
  std::FILE* file_;
  int saved_;
};

// Text as it reaches a file in a UTF-8 locale.
std::string as_written(const std::string& utf8) { return utf8; }
#endif

// Longer than the output's buffer, several times over, with a two-byte UTF-8
// character wherever a buffer's worth ends.
std::string long_utf8_text() {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "Умножение компл.чисел: " + std::to_string(i) + "\n";
  return text;
}

class TerminalOutputTest : public testing::Test {
 protected:
#ifndef _WIN32
  void SetUp() override { setenv("LC_ALL", "C.UTF-8", 1); }
  void TearDown() override { unsetenv("LC_ALL"); }
#endif
};

TEST_F(TerminalOutputTest, EveryByteReachesStandardOutputConverted) {
  const std::string utf8 = long_utf8_text();
  ASSERT_GT(utf8.size(), 1000u);
  std::streambuf* const original = std::cout.rdbuf();
  std::string written, put;
  {
    const CapturedStdout captured;
    {
      const console::TerminalOutput output;
      std::cout << cp866_of(utf8);
      for (const char c : cp866_of(utf8)) std::cout.put(c);
    }
    written = captured.bytes();
  }
  EXPECT_EQ(written, as_written(utf8 + utf8));
  EXPECT_EQ(std::cout.rdbuf(), original);
}

TEST_F(TerminalOutputTest, AFlushWritesWhatIsBufferedAtOnce) {
  std::string after_flush, before_flush, after_second_flush;
  {
    const CapturedStdout captured;
    const console::TerminalOutput output;
    std::cout << cp866_of(" Для выхода") << std::flush;
    after_flush = captured.bytes();
    std::cout << "x";
    before_flush = captured.bytes();
    std::cout.flush();
    after_second_flush = captured.bytes();
  }
  EXPECT_EQ(after_flush, as_written(" Для выхода"));
  EXPECT_EQ(before_flush, as_written(" Для выхода"));
  EXPECT_EQ(after_second_flush, as_written(" Для выходаx"));
}

}  // namespace
