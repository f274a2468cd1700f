#include "console/input_text.h"

#include <gtest/gtest.h>

#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "calculator/number_io.h"
#include "console/terminal.h"

namespace {

using namespace std::string_literals;

// Bytes as a person has typed them so far: how many the reader has taken,
// and how often it asked for one more, which at a terminal would wait for it
// (at a Windows console after Ctrl+Z too).
class Typed : public std::streambuf {
 public:
  explicit Typed(std::string bytes) : bytes_(std::move(bytes)) {}

  std::size_t taken() const { return taken_; }
  int asked_for_more() const { return asked_for_more_; }

 protected:
  int_type underflow() override {
    if (taken_ < bytes_.size()) return traits_type::to_int_type(bytes_[taken_]);
    ++asked_for_more_;
    return traits_type::eof();
  }

  int_type uflow() override {
    const int_type byte = underflow();
    if (!traits_type::eq_int_type(byte, traits_type::eof())) ++taken_;
    return byte;
  }

 private:
  std::string bytes_;
  std::size_t taken_ = 0;
  int asked_for_more_ = 0;
};

struct TextCase {
  const char* name;
  std::string bytes;
  std::string characters;
};

void PrintTo(const TextCase& test, std::ostream* out) { *out << test.name; }

class Text : public testing::TestWithParam<TextCase> {};

TEST_P(Text, IsTheCharactersOfTheBytes) {
  Typed typed(GetParam().bytes);
  console::InputText text(typed);
  const std::string characters{std::istreambuf_iterator<char>(&text), {}};
  EXPECT_EQ(characters, GetParam().characters);
}

const std::string kUtf8Mark = "\xEF\xBB\xBF";
const std::string kLittleEndianMark = "\xFF\xFE";
const std::string kBigEndianMark = "\xFE\xFF";

INSTANTIATE_TEST_SUITE_P(
    Inputs, Text,
    testing::Values(
        TextCase{"Plain", "1 2\r\n", "1 2\r\n"}, TextCase{"Empty", "", ""},
        TextCase{"Utf8Mark", kUtf8Mark + "1 2\r\n", "1 2\r\n"},
        TextCase{"Utf8MarkAlone", kUtf8Mark, ""},
        TextCase{"Utf16LittleEndian", kLittleEndianMark + "1\0 \0-\0002\0\r\0\n\0"s, "1 -2\r\n"},
        TextCase{"Utf16BigEndian", kBigEndianMark + "\0001\0 \0-\0002\0\r\0\n"s, "1 -2\r\n"},
        TextCase{"Utf16MarkAlone", kLittleEndianMark, ""},
        // К is 1A 04 in little-endian UTF-16: no end of input.
        TextCase{"Utf16Cyrillic", kLittleEndianMark + "\x1A\x04" + "1\0"s, "?1"},
        TextCase{"Utf16BigEndianCyrillic", kBigEndianMark + "\x04\x1A\0001"s, "?1"},
        TextCase{"Utf16ByteSwapped", kLittleEndianMark + "\0001"s, "?"},
        TextCase{"Utf16SurrogatePair", kLittleEndianMark + "\x3D\xD8\x00\xDE"s + "1\0"s, "??1"},
        TextCase{"Utf16LoneSurrogate", kBigEndianMark + "\xDC\x00\0001"s, "?1"},
        TextCase{"Utf16OddLastByte", kLittleEndianMark + "1\0002"s, "1?"},
        TextCase{"Utf16SecondMark", kLittleEndianMark + kLittleEndianMark + "1\0"s, "?1"},
        TextCase{"Utf8MarkInUtf16", kLittleEndianMark + kUtf8Mark + "\0"s, "??"},
        TextCase{"SecondUtf8Mark", kUtf8Mark + kUtf8Mark + "1", kUtf8Mark + "1"},
        TextCase{"MarkAfterWhiteSpace", " " + kUtf8Mark + "1", " " + kUtf8Mark + "1"},
        TextCase{"Utf16MarkAfterUtf8Mark", kUtf8Mark + kLittleEndianMark + "1\0"s,
                 kLittleEndianMark + "1\0"s},
        TextCase{"FirstByteOfAMark", "\xEF" + "1"s, "\xEF" + "1"s},
        TextCase{"FirstTwoBytesOfAMark", "\xEF\xBB" + "1"s, "\xEF\xBB" + "1"s},
        TextCase{"FirstTwoBytesAtTheEnd", "\xEF\xBB", "\xEF\xBB"},
        TextCase{"AlmostAMark", "\xEF\xBB\xBE", "\xEF\xBB\xBE"},
        // A byte that spoils one mark does not begin another.
        TextCase{"MarkAfterAByteOfAnother", "\xEF" + kLittleEndianMark, "\xEF" + kLittleEndianMark},
        TextCase{"FirstByteOfUtf16Mark", "\xFF" + "1"s, "\xFF" + "1"s},
        TextCase{"MarksBytesSwapped", "\xFE\xFE\xFF", "\xFE\xFE\xFF"}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

struct FirstCharacterCase {
  const char* name;
  std::string typed;
  std::size_t taken;
  int asked_for_more = 0;
};

void PrintTo(const FirstCharacterCase& test, std::ostream* out) { *out << test.name; }

class FirstCharacter : public testing::TestWithParam<FirstCharacterCase> {};

// A person typing at a terminal gets the first character's answer without
// having to type more than a mark could need, and the end of input once.
TEST_P(FirstCharacter, TakesNoMoreThanAMarkNeeds) {
  Typed typed(GetParam().typed);
  console::InputText text(typed);
  text.sgetc();
  EXPECT_EQ(typed.taken(), GetParam().taken);
  EXPECT_EQ(typed.asked_for_more(), GetParam().asked_for_more);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, FirstCharacter,
    testing::Values(FirstCharacterCase{"Digit", "1 2\n", 1},
                    FirstCharacterCase{"Utf8Mark", kUtf8Mark + "1 2\n", 4},
                    FirstCharacterCase{"Utf16Mark", kLittleEndianMark + "1\0"s, 4},
                    FirstCharacterCase{"FirstByteOfAMark", "\xEF" + "1"s, 2},
                    FirstCharacterCase{"TwoBytesOfAMark", "\xEF\xBB\n", 3},
                    FirstCharacterCase{"FirstByteOfUtf16Mark", "\xFE\n", 2},
                    FirstCharacterCase{"End", "", 0, 1},
                    FirstCharacterCase{"EndAfterAMark", kUtf8Mark, 3, 1},
                    FirstCharacterCase{"EndAfterAUtf16Mark", kBigEndianMark, 2, 1}),
    [](const testing::TestParamInfo<FirstCharacterCase>& info) {
      return std::string(info.param.name);
    });

class PutBack : public testing::TestWithParam<std::string> {};

// Even after a look at the next character; and nothing before the first.
TEST_P(PutBack, GivesTheLastCharacterTakenBack) {
  Typed typed(GetParam());
  console::InputText text(typed);
  EXPECT_EQ(text.sgetc(), '1');
  EXPECT_EQ(text.sungetc(), std::streambuf::traits_type::eof());
  EXPECT_EQ(text.sbumpc(), '1');
  EXPECT_EQ(text.sgetc(), '2');
  EXPECT_EQ(text.sungetc(), '1');
  EXPECT_EQ(text.sbumpc(), '1');
  EXPECT_EQ(text.sbumpc(), '2');
  EXPECT_EQ(text.sbumpc(), '3');
}

INSTANTIATE_TEST_SUITE_P(Inputs, PutBack,
                         testing::Values("123"s, kUtf8Mark + "123",
                                         kBigEndianMark + "\0001\0002\0003"s));

struct LineCase {
  const char* name;
  std::string first_line;
  std::string rest;
};

void PrintTo(const LineCase& test, std::ostream* out) { *out << test.name; }

class TypedLine : public testing::TestWithParam<LineCase> {};

// A number ends where the next character cannot continue it: the line's end
// is taken, and nothing after it, which stays for the next read.
TEST_P(TypedLine, IsReadAsSoonAsItIsTyped) {
  const LineCase& test = GetParam();
  Typed typed(test.first_line + test.rest);
  console::InputText text(typed);
  std::istream in(&text);
  std::ostringstream prompts;
  Complex z{};
  calculator::read(z, in, prompts);
  EXPECT_EQ(z.re, 1);
  EXPECT_EQ(z.im, -2);
  EXPECT_EQ(typed.taken(), test.first_line.size());
  calculator::read(z, in, prompts);
  EXPECT_EQ(z.re, 3);
  EXPECT_EQ(z.im, 4);
  EXPECT_FALSE(in.fail());
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, TypedLine,
    testing::Values(LineCase{"Plain", "1 -2\n", "3 4\n"},
                    LineCase{"CrLf", kUtf8Mark + "1\r\n-2\r", "\n3\r\n4\r\n"},
                    LineCase{"Utf16CrLf", kLittleEndianMark + "1\0 \0-\0002\0\r\0"s,
                             "\n\0003\0\r\0\n\0004\0\r\0\n\0"s}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(TerminalInput, ReadsStandardInputAsTextAndLeavesItsStateFailed) {
  std::istringstream source(kUtf8Mark + "1 2 x");
  std::streambuf* const original = std::cin.rdbuf(source.rdbuf());
  Complex z{};
  {
    const console::TerminalInput input;
    std::cin >> z >> z;
  }
  EXPECT_EQ(z.re, 1);
  EXPECT_EQ(z.im, 2);
  EXPECT_TRUE(std::cin.fail());
  EXPECT_EQ(std::cin.rdbuf(), source.rdbuf());
  std::cin.rdbuf(original);
  std::cin.clear();
}

}  // namespace
