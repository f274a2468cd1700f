#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "console/terminal.h"
#include "iconv_helper.h"

namespace {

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

// Longer than the output's buffer, several times over, with a two-byte UTF-8
// character wherever a buffer's worth ends.
std::string long_utf8_text() {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "Умножение компл.чисел: " + std::to_string(i) + "\n";
  return text;
}

class TerminalOutputTest : public testing::Test {
 protected:
  void SetUp() override { setenv("LC_ALL", "C.UTF-8", 1); }
  void TearDown() override { unsetenv("LC_ALL"); }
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
  EXPECT_EQ(written, utf8 + utf8);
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
  EXPECT_EQ(after_flush, " Для выхода");
  EXPECT_EQ(before_flush, " Для выхода");
  EXPECT_EQ(after_second_flush, " Для выходаx");
}

}  // namespace
