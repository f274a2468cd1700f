#include "console/posix/key_decoder.h"

#include <gtest/gtest.h>

#include <utility>

#include "console/posix/charset.h"
#include "scripted_bytes.h"

namespace {

struct KeyCase {
  const char* name;
  std::string bytes;  // sent at once
  int expected;
};

void PrintTo(const KeyCase& test, std::ostream* out) { *out << test.name; }

class DecodeKey : public testing::TestWithParam<KeyCase> {};

// Keys whose last byte is known as such: what follows, at once or after a
// pause, is the next key's.
TEST_P(DecodeKey, ReadsTheWholeKeyAndNothingAfterIt) {
  for (const auto& [following_at_once, following_later] :
       {std::pair{"", "z"}, std::pair{"z", ""}, std::pair{"\x1b", ""}}) {
    SCOPED_TRACE(testing::Message() << "followed at once by "
                                    << testing::PrintToString(std::string(following_at_once)));
    console::posix::Charset utf8("UTF-8");
    ScriptedBytes bytes(GetParam().bytes + following_at_once, following_later);
    EXPECT_EQ(console::posix::decode_key(bytes, utf8), GetParam().expected);
    EXPECT_EQ(bytes.unread(), std::string(following_at_once) + following_later);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DecodeKey,
    testing::Values(KeyCase{"Letter", "a", 'a'}, KeyCase{"Enter", "\r", 13},
                    KeyCase{"CtrlC", "\x03", 3}, KeyCase{"CtrlBackslash", "\x1c", 28},
                    KeyCase{"CtrlZ", "\x1a", 26}, KeyCase{"Delete", "\x7f", 127},
                    KeyCase{"Cyrillic", "\xD0\xB9", -87}, KeyCase{"NotInCp866", "\xC3\xA4", '?'},
                    KeyCase{"Up", "\x1b[A", 0}, KeyCase{"UpInApplicationMode", "\x1bOA", 0},
                    KeyCase{"F1", "\x1bOP", 0}, KeyCase{"CtrlF1Ss3", "\x1bO5P", 0},
                    KeyCase{"F5", "\x1b[15~", 0}, KeyCase{"Home", "\x1b[H", 0},
                    KeyCase{"End", "\x1b[4~", 0}, KeyCase{"CtrlRight", "\x1b[1;5C", 0},
                    KeyCase{"LinuxF1", "\x1b[[A", 0}, KeyCase{"LinuxF5", "\x1b[[E", 0},
                    KeyCase{"AltX", "\x1bx", 0}, KeyCase{"AltCyrillic", "\x1b\xD0\xB9", 0},
                    KeyCase{"AltUpInRxvt", "\x1b\x1b[A", 0},
                    KeyCase{"HeldEscapeThenUp", "\x1b\x1b\x1b[A", 0},
                    KeyCase{"Malformed", "\x1b[1\x01", 0}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

class DecodeKeyAtAPause : public testing::TestWithParam<KeyCase> {};

// Keys that end only where the bytes stop.
TEST_P(DecodeKeyAtAPause, ReadsTheWholeKeyAndNothingAfterIt) {
  console::posix::Charset utf8("UTF-8");
  ScriptedBytes bytes(GetParam().bytes, "z");
  EXPECT_EQ(console::posix::decode_key(bytes, utf8), GetParam().expected);
  EXPECT_EQ(bytes.unread(), "z");
}

INSTANTIATE_TEST_SUITE_P(Keys, DecodeKeyAtAPause,
                         testing::Values(KeyCase{"Escape", "\x1b", 27},
                                         // Escape held down sends its repeats.
                                         KeyCase{"EscapeTwice", "\x1b\x1b", 27},
                                         KeyCase{"HeldEscape", std::string(10, '\x1b'), 27},
                                         KeyCase{"CutShort", "\x1b[1;", 0},
                                         KeyCase{"SplitUp", "\x1b[", 0}),
                         [](const testing::TestParamInfo<KeyCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(DecodeKey, EscapeThenAKeyAfterAPauseAreTwoKeys) {
  console::posix::Charset utf8("UTF-8");
  ScriptedBytes bytes("\x1b", "[A");
  EXPECT_EQ(console::posix::decode_key(bytes, utf8), 27);
  EXPECT_EQ(bytes.unread(), "[A");
}

TEST(DecodeKey, KeysWaitAsLongAsItTakes) {
  console::posix::Charset utf8("UTF-8");
  ScriptedBytes bytes("", "q");
  EXPECT_EQ(console::posix::decode_key(bytes, utf8), 'q');
}

TEST(DecodeKey, ATerminalThatCannotBeReadGivesMinusOne) {
  console::posix::Charset utf8("UTF-8");
  ScriptedBytes bytes("", "");
  EXPECT_EQ(console::posix::decode_key(bytes, utf8), -1);
}

}  // namespace
