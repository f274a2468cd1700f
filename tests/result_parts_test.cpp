#include "result_parts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The judge of every arithmetic test: a result passes on the same bits only,
// and a wrong one is told by its part, its operation and its every bit.

TEST(SameBits, TellsTheTwoZerosApart) {
  EXPECT_FALSE(same_bits("", -0.0f, 0.0f));
  EXPECT_FALSE(same_bits("", 0.0f, -0.0f));
  EXPECT_TRUE(same_bits("", -0.0f, -0.0f));
}

const Complex kA{1, 0x1p-32f}, kB{0x1p-32f, 1};
const std::string kOf = " of (0x1p+0, 0x1p-32) and (0x1p-32, 0x1p+0)";
const std::string kOperands = kOf + ": ";

// 0x1.000002p+0 and 1 are both 1 in six decimal digits.
struct WrongResult {
  char operation;
  Complex actual;
  std::string message;
};
const WrongResult kWrongResults[] = {
    {'+',
     {1 + 0x1p-23f, 0},
     "the real part of the sum" + kOperands + "0x1.000002p+0 instead of 0x1p+0"},
    {'-',
     {1, -0.0f},
     "the imaginary part of the difference" + kOperands + "-0x0p+0 instead of 0x0p+0"},
    {'*',
     {-0.0f, 1 + 0x1p-23f},
     "the real part of the product" + kOperands + "-0x0p+0 instead of 0x1p+0\n" +
         "the imaginary part of the product" + kOperands + "0x1.000002p+0 instead of 0x0p+0"},
};

TEST(SameResult, NamesEachWrongPartOfItsOperationInHexadecimal) {
  for (const WrongResult& wrong : kWrongResults) {
    const testing::AssertionResult same =
        same_result("", wrong.operation, kA, kB, wrong.actual, Complex{1, 0});
    EXPECT_FALSE(same);
    EXPECT_EQ(same.message(), wrong.message);
  }
  EXPECT_EQ(same_result("by x: ", '+', kA, kB, {2, 0}, {1, 0}).message(),
            "by x: the real part of the sum" + kOperands + "0x1p+1 instead of 0x1p+0");
  EXPECT_TRUE(same_result("", '*', kA, kB, {1, -0.0f}, {1, -0.0f}));
}

// The order of expected-results.txt.
TEST(PartOf, NamesTheSixPartsInTheirOrder) {
  const char* const names[] = {"real part of the sum",        "imaginary part of the sum",
                               "real part of the difference", "imaginary part of the difference",
                               "real part of the product",    "imaginary part of the product"};
  for (int part = 0; part < 6; ++part) {
    EXPECT_EQ(part_of(part, kA, kB), "the " + std::string(names[part]) + kOf);
  }
}

}  // namespace
