#include "calculator/number_io.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <sstream>

#include "iconv_helper.h"

namespace {

const std::string kPrompt =
    cp866_of("\n Введите веществ. и мнимую части компл.числа (через пробел): ");

struct ReadCase {
  const char* typed;
  Complex expected;  // starting from (7, 8)
  bool fails;
};

void PrintTo(const ReadCase& test, std::ostream* out) {
  *out << testing::PrintToString(std::string(test.typed));
}

class Read : public testing::TestWithParam<ReadCase> {};

TEST_P(Read, StoresOnlyThePartsThatWereRead) {
  const ReadCase& test = GetParam();
  std::istringstream in(test.typed);
  std::ostringstream out;
  Complex z = Complex{7, 8};
  calculator::read(z, in, out);
  EXPECT_EQ(out.str(), kPrompt);
  EXPECT_EQ(z.re, test.expected.re);
  EXPECT_EQ(z.im, test.expected.im);
  EXPECT_EQ(in.fail(), test.fails);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, Read,
    testing::Values(
        ReadCase{"1 2\n", Complex{1, 2}, false}, ReadCase{"1\n2\n", Complex{1, 2}, false},
        ReadCase{" \t\n-1.25\t\t3e2 ", Complex{-1.25f, 300}, false},
        ReadCase{"+3 -4.5e1\n", Complex{3, -45}, false},
        ReadCase{".5 2.\n", Complex{0.5f, 2}, false},
        ReadCase{"1E-2 -0\n", Complex{0.01f, -0.0f}, false},
        // A number that ends at the end of input is read.
        ReadCase{"1 2", Complex{1, 2}, false}, ReadCase{"3", Complex{3, 8}, true},
        ReadCase{"", Complex{7, 8}, true}, ReadCase{"1,5 2\n", Complex{1, 8}, true},
        ReadCase{"abc\n", Complex{7, 8}, true}, ReadCase{"1.5e 3\n", Complex{7, 8}, true},
        ReadCase{"2 1.5e+\n", Complex{2, 8}, true}, ReadCase{"inf 1\n", Complex{7, 8}, true},
        ReadCase{"0x10 1\n", Complex{0, 8}, true},
        // Beyond the single-precision range: a failed read.
        ReadCase{"1e39 2\n", Complex{7, 8}, true}, ReadCase{"1 -1e39\n", Complex{1, 8}, true},
        // Below it: the nearest subnormal.
        ReadCase{"1e-40 1\n", Complex{1e-40f, 1}, false}));

TEST(Read, AfterAFailureEveryReadPromptsAndTakesNothing) {
  std::istringstream in("abc 1 2\n");
  std::ostringstream out;
  Complex first = Complex{7, 8}, second = Complex{5, 6};
  calculator::read(first, in, out);
  calculator::read(second, in, out);
  EXPECT_EQ(out.str(), kPrompt + kPrompt);
  EXPECT_EQ(second.re, 5);
  EXPECT_EQ(second.im, 6);
  EXPECT_TRUE(in.fail());
  in.clear();
  std::string rest;
  std::getline(in, rest);
  EXPECT_EQ(rest, "abc 1 2");
}

TEST(Read, NumbersTypedAheadServeTheNextReads) {
  std::istringstream in("1 2 3 4\n");
  std::ostringstream out;
  Complex first = Complex{0, 0}, second = Complex{0, 0};
  calculator::read(first, in, out);
  calculator::read(second, in, out);
  EXPECT_EQ(first.re, 1);
  EXPECT_EQ(first.im, 2);
  EXPECT_EQ(second.re, 3);
  EXPECT_EQ(second.im, 4);
}

struct PrintCase {
  Complex z;
  const char* written;
};

void PrintTo(const PrintCase& test, std::ostream* out) { *out << test.written; }

class Print : public testing::TestWithParam<PrintCase> {};

TEST_P(Print, WritesTheAPlusBiForm) {
  std::ostringstream out;
  calculator::print(GetParam().z, out);
  EXPECT_EQ(out.str(), GetParam().written);
}

const float kInf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Values, Print,
    testing::Values(
        PrintCase{Complex{4, 6}, "4+6i"}, PrintCase{Complex{-2, -2}, "-2-2i"},
        PrintCase{Complex{-5, 10}, "-5+10i"}, PrintCase{Complex{1.375f, -0.875f}, "1.375-0.875i"},
        PrintCase{Complex{0.5f, -0.00048828125f}, "0.5-0.000488281i"},
        PrintCase{Complex{std::ldexp(1.0f, -24), 2.0009765625f}, "5.96046e-08+2.00098i"},
        PrintCase{Complex{1234567, 1000000}, "1.23457e+06+1e+06i"},
        PrintCase{Complex{0.0001f, 123456}, "0.0001+123456i"}, PrintCase{Complex{4, 0}, "4+0i"},
        PrintCase{Complex{4, -0.0f}, "4-0i"}, PrintCase{Complex{-0.0f, 0}, "-0+0i"},
        PrintCase{Complex{1e-45f, -3.4028235e38f}, "1.4013e-45-3.40282e+38i"},
        PrintCase{Complex{0, kInf}, "0+infi"}, PrintCase{Complex{-kInf, -kInf}, "-inf-infi"}));

TEST(Print, NumbersIgnoreTheGlobalCLocale) {
  // The user's locale may use a decimal comma; the dialogue never does. The
  // locale is named as POSIX names it, or else as Windows does.
  const char* previous = std::setlocale(LC_ALL, "ru_RU.UTF-8");
  if (previous == nullptr) previous = std::setlocale(LC_ALL, "Russian_Russia.1251");
  ASSERT_NE(previous, nullptr) << "ru_RU.UTF-8 must be installed";
  std::ostringstream out;
  calculator::print(Complex{1.5f, -0.25f}, out);
  std::istringstream in("2.5 3.5");
  Complex z = Complex{0, 0};
  std::ostringstream prompt;
  calculator::read(z, in, prompt);
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(out.str(), "1.5-0.25i");
  EXPECT_EQ(z.re, 2.5f);
  EXPECT_EQ(z.im, 3.5f);
}

}  // namespace
