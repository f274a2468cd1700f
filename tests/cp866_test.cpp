#include "console/cp866.h"

#include <gtest/gtest.h>

#include <string>

#include "iconv_helper.h"

namespace {

std::u32string from_utf8(const std::string& utf8) {
  const std::string wide = iconv_convert(utf8, "UTF-8", "UTF-32LE");
  std::u32string result;
  for (std::size_t i = 0; i < wide.size(); i += 4) {
    char32_t code_point = 0;
    for (int k = 3; k >= 0; --k)
      code_point = (code_point << 8) | static_cast<unsigned char>(wide[i + k]);
    result += code_point;
  }
  return result;
}

TEST(Cp866, EveryByteMeansWhatTheCLibrarySaysItMeans) {
  for (int byte = 0; byte < 256; ++byte) {
    const std::string cp866(1, static_cast<char>(byte));
    const std::u32string expected = from_utf8(iconv_convert(cp866, "CP866", "UTF-8"));
    ASSERT_EQ(expected.size(), 1u);
    EXPECT_EQ(console::cp866::to_unicode(static_cast<unsigned char>(byte)), expected[0]) << byte;
    EXPECT_EQ(console::cp866::from_unicode(expected[0]), byte) << byte;
  }
}

TEST(Cp866, CharactersOutsideTheSetHaveNoByte) {
  for (const char32_t outside : {U'ä', U'€', U'Ґ', U'\u0080', U'😀'}) {
    EXPECT_FALSE(console::cp866::from_unicode(outside).has_value());
  }
}

TEST(Cp866, TextsAreConvertedWhileCompiling) {
  constexpr auto text = console::cp866::text(u8"\n Ёлка-й: Z3=Z1*Z2 \n");
  static_assert(text.size == 20);
  EXPECT_EQ(std::string(text.view()), cp866_of("\n Ёлка-й: Z3=Z1*Z2 \n"));
}

}  // namespace
