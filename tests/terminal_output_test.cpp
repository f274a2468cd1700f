#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "captured_stdout.h"
#include "console/terminal.h"
#include "iconv_helper.h"

namespace {

// Longer than the output's buffer, several times over, with a two-byte UTF-8
// character wherever a buffer's worth ends.
std::string long_utf8_text() {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "Умножение компл.чисел: " + std::to_string(i) + "\n";
  return text;
}

class TerminalOutputTest : public testing::Test {
 protected:
  OutputLocale locale_;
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
