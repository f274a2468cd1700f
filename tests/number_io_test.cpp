#include "calculator/number_io.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>

#include "calculator/texts.h"

namespace {

// The prompt from the texts' one home: a text changed there is the
// end-to-end tests' and the documents' to hold to what the user sees.
const std::string kPrompt{calculator::texts::kPrompt.view()};

struct ReadCase {
  std::string typed;
  Complex expected;  // starting from (7, 8)
  bool fails;
  std::string unread;  // what the reads leave in the stream
};

void PrintTo(const ReadCase& test, std::ostream* out) {
  constexpr std::size_t kShown = 60;
  if (test.typed.size() <= kShown) {
    *out << testing::PrintToString(test.typed);
    return;
  }
  *out << testing::PrintToString(test.typed.substr(0, kShown)) << "... (" << test.typed.size()
       << " characters)";
}

// The same value, and for zeros the same sign.
void expect_same(float actual, float expected) {
  EXPECT_EQ(actual, expected);
  EXPECT_EQ(std::signbit(actual), std::signbit(expected)) << actual;
}

class Read : public testing::TestWithParam<ReadCase> {};

TEST_P(Read, StoresOnlyThePartsThatWereRead) {
  const ReadCase& test = GetParam();
  std::istringstream in(test.typed);
  std::ostringstream out;
  Complex z = Complex{7, 8};
  calculator::read(z, in, out);
  EXPECT_EQ(out.str(), kPrompt);
  expect_same(z.re, test.expected.re);
  expect_same(z.im, test.expected.im);
  EXPECT_EQ(in.fail(), test.fails);
  // A read that stops before the end leaves the character it stopped at.
  EXPECT_EQ(in.eof(), test.unread.empty());
  in.clear();
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), test.unread);
}

const float kMax = std::numeric_limits<float>::max();
const float kMin = std::numeric_limits<float>::min();
const float kTrueMin = std::numeric_limits<float>::denorm_min();
const float kLargestSubnormal = kMin - kTrueMin;
// Halfway between 0 and the smallest subnormal, and between the largest
// subnormal and the smallest normal number, to the last digit: ties round to
// the even neighbour, 0 and the smallest normal number.
// Long inputs, put together from their pieces.
std::string joined(std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (std::string_view piece : pieces) text.append(piece);
  return text;
}

const std::string kHalfTrueMin =
    "7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743319"
    "094181060791015625";
const std::string kHalfBelowMin =
    "1.17549428075736429172788299103576651332285899275899042768296311842500306496517303855853"
    "24256680905818939208984375";
const std::string kJustBelowHalfBelowMin =
    "1.17549428075736429172788299103576651332285899275899042768296311842500306496517303855853"
    "242566809058189392089843749";

INSTANTIATE_TEST_SUITE_P(
    Inputs, Read,
    testing::Values(
        ReadCase{"1 2\n", Complex{1, 2}, false, "\n"},
        ReadCase{"1\n2\n", Complex{1, 2}, false, "\n"},
        ReadCase{" \t\n-1.25\t\t3e2 ", Complex{-1.25f, 300}, false, " "},
        ReadCase{"+3 -4.5e1\n", Complex{3, -45}, false, "\n"},
        ReadCase{".5 2.\n", Complex{0.5f, 2}, false, "\n"},
        ReadCase{"1E-2 -0\n", Complex{0.01f, -0.0f}, false, "\n"},
        ReadCase{"00012 -0.000\n", Complex{12, -0.0f}, false, "\n"},
        // Where a number ends, the next may begin.
        ReadCase{"1.2.3\n", Complex{1.2f, 0.3f}, false, "\n"},
        ReadCase{"1e5.5\n", Complex{1e5f, 0.5f}, false, "\n"},
        ReadCase{"5d 1\n", Complex{5, 8}, true, "d 1\n"},
        ReadCase{"1e+05x\n", Complex{1e5f, 8}, true, "x\n"},
        // A number that ends at the end of input is read.
        ReadCase{"1 2", Complex{1, 2}, false, ""}, ReadCase{"3", Complex{3, 8}, true, ""},
        ReadCase{"", Complex{7, 8}, true, ""}, ReadCase{"1,5 2\n", Complex{1, 8}, true, ",5 2\n"},
        ReadCase{"abc\n", Complex{7, 8}, true, "abc\n"},
        // Signs, points and exponent markers without the digits they need are
        // taken, and the read fails.
        ReadCase{"- 1\n", Complex{7, 8}, true, " 1\n"},
        ReadCase{"++1\n", Complex{7, 8}, true, "+1\n"}, ReadCase{"+.\n", Complex{7, 8}, true, "\n"},
        ReadCase{".e1\n", Complex{7, 8}, true, "e1\n"},
        ReadCase{"e5\n", Complex{7, 8}, true, "e5\n"},
        ReadCase{"1.5e 3\n", Complex{7, 8}, true, " 3\n"},
        ReadCase{"2 1.5e+\n", Complex{2, 8}, true, "\n"},
        ReadCase{"1.5e-x\n", Complex{7, 8}, true, "x\n"},
        // No infinities, NaNs or hexadecimal numbers.
        ReadCase{"inf 1\n", Complex{7, 8}, true, "inf 1\n"},
        ReadCase{"-inf 1\n", Complex{7, 8}, true, "inf 1\n"},
        ReadCase{"nan 1\n", Complex{7, 8}, true, "nan 1\n"},
        ReadCase{"0x10 1\n", Complex{0, 8}, true, "x10 1\n"},
        ReadCase{"1 0X1p3\n", Complex{1, 0}, false, "X1p3\n"},
        // Beyond the single-precision range: a failed read. The bound is
        // halfway between the largest float and 2^128, where rounding turns.
        ReadCase{"1e39 2\n", Complex{7, 8}, true, " 2\n"},
        ReadCase{"1 -1e39\n", Complex{1, 8}, true, "\n"},
        ReadCase{"3.4028235677973366e38 -3.4028235677973367e38", Complex{kMax, 8}, true, ""},
        ReadCase{"1e4000000000000 2\n", Complex{7, 8}, true, " 2\n"},
        // 2^64 + 1, past every integer type.
        ReadCase{"1e18446744073709551617 2\n", Complex{7, 8}, true, " 2\n"},
        // Below it: the nearest subnormal, or zero with its sign.
        ReadCase{"1e-40 1\n", Complex{1e-40f, 1}, false, "\n"},
        ReadCase{"-1e-45 7e-46\n", Complex{-kTrueMin, 0}, false, "\n"},
        ReadCase{"1e-50 -1e-50\n", Complex{0, -0.0f}, false, "\n"},
        ReadCase{"1e-4000000000000 1e-99999999999999999999999999999\n", Complex{0, 0}, false, "\n"},
        // Long digit strings round as all of their digits say.
        ReadCase{joined({kHalfTrueMin, "e-46 ", kHalfTrueMin, std::string(1000, '0'), "1e-46\n"}),
                 Complex{0, kTrueMin}, false, "\n"},
        // Digits dropped past the 120th count when any of them is nonzero,
        // not only the last.
        ReadCase{
            joined({kHalfTrueMin, std::string(16, '0'), "1", std::string(1000, '0'), "e-46 1\n"}),
            Complex{kTrueMin, 1}, false, "\n"},
        ReadCase{joined({kHalfBelowMin, "e-38 ", kJustBelowHalfBelowMin, std::string(1000, '9'),
                         "e-38\n"}),
                 Complex{kMin, kLargestSubnormal}, false, "\n"},
        ReadCase{
            joined({"1", std::string(1000, '0'), "e-1000 0.", std::string(1000, '0'), "15e1001\n"}),
            Complex{1, 1.5f}, false, "\n"},
        ReadCase{joined({std::string(1000, '3'), "e-999 -", std::string(39, '9'), "\n"}),
                 Complex{3.3333333f, 8}, true, "\n"},
        ReadCase{joined({"0.", std::string(100000, '0'), "25e100000 1e0", std::string(100000, '0'),
                         "1\n"}),
                 Complex{0.25f, 10}, false, "\n"},
        // An exponent beyond 10^5 counts in full, against as many zeros after the point.
        ReadCase{joined({"0.", std::string(100001, '0'), "1e100003 1\n"}), Complex{10, 1}, false,
                 "\n"}));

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

// What a person has typed at a terminal so far, handed over a character at a
// time as the terminal does; asking for more would wait for more keys.
class Typed : public std::streambuf {
 public:
  explicit Typed(std::string keys) : keys_(std::move(keys)) {}
  bool waited() const { return waited_; }

 protected:
  int_type underflow() override {
    if (next_ < keys_.size()) return traits_type::to_int_type(keys_[next_]);
    waited_ = true;
    return traits_type::eof();
  }
  int_type uflow() override {
    const int_type key = underflow();
    if (!traits_type::eq_int_type(key, traits_type::eof())) ++next_;
    return key;
  }

 private:
  std::string keys_;
  std::size_t next_ = 0;
  bool waited_ = false;
};

TEST(Read, TakesALineWithoutWaitingForMoreKeys) {
  Typed typed("-1.5e+1 .5\n");
  std::istream in(&typed);
  std::ostringstream out;
  Complex z = Complex{7, 8};
  calculator::read(z, in, out);
  EXPECT_EQ(z.re, -15);
  EXPECT_EQ(z.im, 0.5f);
  EXPECT_FALSE(typed.waited());
  EXPECT_TRUE(in.good());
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
