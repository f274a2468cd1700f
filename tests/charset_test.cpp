#include "console/posix/charset.h"

#include <gtest/gtest.h>
#include <langinfo.h>
#include <locale.h>
#if __has_include(<xlocale.h>)
#include <xlocale.h>
#endif

#include <cstdlib>
#include <string>

#include "iconv_helper.h"
#include "scripted_bytes.h"

namespace {

using console::posix::Charset;

// A set that no C library knows: iconv_open() fails for it.
constexpr const char* kNoConverter = "NO-SUCH-CHARSET";

struct EncodeCase {
  const char* codeset;
  const char* utf8;  // the text, turned into code page 866 for the program
  std::string expected;
};

void PrintTo(const EncodeCase& test, std::ostream* out) {
  *out << test.codeset << " " << test.utf8;
}

class Encode : public testing::TestWithParam<EncodeCase> {};

TEST_P(Encode, WritesTheTextInTheTerminalsSet) {
  Charset charset(GetParam().codeset);
  std::string out = "kept ";
  charset.encode(cp866_of(GetParam().utf8), out);
  EXPECT_EQ(out, "kept " + GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Sets, Encode,
                         testing::Values(EncodeCase{"UTF-8", "й Z=1.5", "\xD0\xB9 Z=1.5"},
                                         EncodeCase{"utf8", "Ёё", "\xD0\x81\xD1\x91"},
                                         EncodeCase{"KOI8-R", "й Z=1.5", "\xCA Z=1.5"},
                                         EncodeCase{"CP1251", "й Z=1.5", "\xE9 Z=1.5"},
                                         EncodeCase{"IBM866", "й Z=1.5", "\xA9 Z=1.5"},
                                         EncodeCase{"CP866", "╬", "\xCE"},
                                         // The C locale's ASCII is shown as UTF-8.
                                         EncodeCase{"ANSI_X3.4-1968", "й", "\xD0\xB9"},
                                         // A character that the set cannot hold becomes '?'.
                                         EncodeCase{"ISO-8859-1", "Для 1-е", "??? 1-?"},
                                         EncodeCase{"CP1251", "░й", "?\xE9"},
                                         EncodeCase{"UTF-8", "", ""}));

// ASCII under the names other C libraries give it, and a set that iconv
// cannot convert to (as where the C library's converter modules are not
// installed), get UTF-8 as the C locale does.
INSTANTIATE_TEST_SUITE_P(Utf8InTheirStead, Encode,
                         testing::Values(EncodeCase{"ASCII", "й", "\xD0\xB9"},
                                         EncodeCase{"US-ASCII", "й", "\xD0\xB9"},
                                         EncodeCase{kNoConverter, "й Z=1.5", "\xD0\xB9 Z=1.5"}));

TEST(Encode, LongTextsConvertWhole) {
  std::string utf8;
  for (int i = 0; i < 1000; ++i) utf8 += "Умножение компл.чисел ";
  Charset charset("KOI8-R");
  std::string out;
  charset.encode(cp866_of(utf8), out);
  EXPECT_EQ(out, iconv_convert(utf8, "UTF-8", "KOI8-R"));
}

TEST(Encode, EveryByteReadsAsTheCLibrarySaysInUtf8) {
  std::string all;
  for (int byte = 1; byte < 256; ++byte) all += static_cast<char>(byte);
  Charset charset("UTF-8");
  std::string out;
  charset.encode(all, out);
  EXPECT_EQ(out, iconv_convert(all, "CP866", "UTF-8"));
}

struct DecodeCase {
  const char* codeset;
  std::string bytes;  // the first is the lead byte
  int expected;
  std::string unread = "";
};

void PrintTo(const DecodeCase& test, std::ostream* out) {
  *out << test.codeset << " " << testing::PrintToString(test.bytes);
}

class Decode : public testing::TestWithParam<DecodeCase> {};

TEST_P(Decode, ReadsOneCharacterWhole) {
  const DecodeCase& test = GetParam();
  Charset charset(test.codeset);
  ScriptedBytes rest(test.bytes.substr(1), "z");
  EXPECT_EQ(charset.decode(test.bytes[0], rest), test.expected);
  EXPECT_EQ(rest.unread(), test.unread + "z");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Decode,
    testing::Values(DecodeCase{"UTF-8", "a", 'a'}, DecodeCase{"UTF-8", "\xD0\xB9", 0xA9},
                    DecodeCase{"UTF-8", "\xD0\xB9x", 0xA9, "x"},
                    DecodeCase{"UTF-8", "\xD0\x81", 0xF0}, DecodeCase{"KOI8-R", "\xCA", 0xA9},
                    DecodeCase{"CP1251", "\xE9", 0xA9}, DecodeCase{"IBM866", "\xA9", 0xA9},
                    DecodeCase{"ANSI_X3.4-1968", "\xD1\x8F", 0xEF},
                    // Characters that code page 866 lacks, and bytes that are none.
                    DecodeCase{"UTF-8", "\xC3\xA4", '?'}, DecodeCase{"UTF-8", "\xE2\x82\xAC", '?'},
                    DecodeCase{"UTF-8", "\xF0\x9F\x98\x80", '?'}, DecodeCase{"UTF-8", "\xFF", '?'},
                    DecodeCase{"UTF-8", "\xB9", '?'}, DecodeCase{"CP1251", "\x80", '?'}));

// Keys there: as UTF-8, and as a character unknown where iconv cannot convert
// from the set.
INSTANTIATE_TEST_SUITE_P(Utf8InTheirStead, Decode,
                         testing::Values(DecodeCase{"ASCII", "\xD1\x8F", 0xEF},
                                         DecodeCase{"US-ASCII", "\xD1\x8F", 0xEF},
                                         DecodeCase{kNoConverter, "\xCA", '?'}));

TEST(Decode, AnIncompleteCharacterEndsWhenNoMoreBytesFollow) {
  Charset charset("UTF-8");
  ScriptedBytes rest("", "\xB9");
  EXPECT_EQ(charset.decode(0xD0, rest), '?');
  EXPECT_EQ(rest.unread(), "\xB9");
}

class UserCodeset : public testing::Test {
 protected:
  void TearDown() override {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) unsetenv(variable);
  }
  static std::string with(const char* lc_all, const char* lc_ctype, const char* lang) {
    const char* values[] = {lc_all, lc_ctype, lang};
    const char* variables[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    for (int i = 0; i < 3; ++i) {
      if (values[i] != nullptr)
        setenv(variables[i], values[i], 1);
      else
        unsetenv(variables[i]);
    }
    return console::posix::user_codeset();
  }
};

// The set that the C library gives a locale: its own on glibc, UTF-8 on musl,
// whose locales are UTF-8 only (where every case below expects UTF-8).
std::string set_of(const char* name) {
  const locale_t locale = newlocale(LC_CTYPE_MASK, name, locale_t{});
  if (locale == locale_t{}) return "no such locale";
  std::string codeset = nl_langinfo_l(CODESET, locale);
  freelocale(locale);
  return codeset;
}

TEST_F(UserCodeset, ComesFromTheLocaleThatLcCtypeTakes) {
  const std::string koi8r = set_of("ru_RU.KOI8-R"), cp1251 = set_of("ru_RU.CP1251");
  EXPECT_EQ(with(nullptr, nullptr, "ru_RU.KOI8-R"), koi8r);
  EXPECT_EQ(with(nullptr, nullptr, "ru_RU.IBM866"), set_of("ru_RU.IBM866"));
  EXPECT_EQ(with(nullptr, nullptr, "ru_RU.CP1251"), cp1251);
  EXPECT_EQ(with(nullptr, "ru_RU.KOI8-R", "ru_RU.CP1251"), koi8r);
  EXPECT_EQ(with("ru_RU.CP1251", "ru_RU.KOI8-R", "ru_RU.UTF-8"), cp1251);
  EXPECT_EQ(with("", "", "ru_RU.koi8r"), koi8r);
  EXPECT_EQ(with(nullptr, nullptr, "ru_RU.UTF-8"), "UTF-8");
  EXPECT_EQ(with(nullptr, nullptr, "ru_RU.utf8@latin"), "UTF-8");
}

TEST_F(UserCodeset, IsUtf8WhereTheLocaleIsCOrMissing) {
  EXPECT_EQ(with(nullptr, nullptr, nullptr), "UTF-8");
  EXPECT_EQ(with(nullptr, nullptr, "C"), "UTF-8");
  EXPECT_EQ(with("POSIX", nullptr, "ru_RU.KOI8-R"), "UTF-8");
  EXPECT_EQ(with(nullptr, nullptr, "xx_XX.KOI8-R"), "UTF-8");
  EXPECT_EQ(with(nullptr, nullptr, "no such locale"), "UTF-8");
}

}  // namespace
