#include "complex/complex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "make_complex.h"
#include "rounding_cases.h"

namespace {

// The operators of Complex, which carry out the arithmetic the build chose.
struct ChosenByTheBuild {
  static Complex sum(Complex a, Complex b) { return a + b; }
  static Complex difference(Complex a, Complex b) { return a - b; }
  static Complex product(Complex a, Complex b) { return a * b; }
};

class Operations : public testing::TestWithParam<Case> {};

TEST_P(Operations, GiveTheExactlyRoundedResult) {
  const Case& test = GetParam();
  const Complex a = test.a, b = test.b;
  const Complex result = apply<ChosenByTheBuild>(test);
  EXPECT_EQ(result.re, test.expected.re);
  EXPECT_EQ(result.im, test.expected.im);
  EXPECT_EQ(std::signbit(result.re), std::signbit(test.expected.re));
  EXPECT_EQ(std::signbit(result.im), std::signbit(test.expected.im));
  EXPECT_TRUE(a.re == test.a.re && a.im == test.a.im && b.re == test.b.re && b.im == test.b.im);
}

const float kTwoToMinus24 = std::ldexp(1.0f, -24);
const float kInf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Cases, Operations,
    testing::Values(Case{"Sum", c(1, 2), '+', c(3, 4), c(4, 6)},
                    Case{"Difference", c(1, 2), '-', c(3, 4), c(-2, -2)},
                    Case{"Product", c(1, 2), '*', c(3, 4), c(-5, 10)},
                    Case{"DifferenceLeftFirst", c(1, 1), '-', c(3, 5), c(-2, -4)},
                    Case{"DifferenceSwapped", c(3, 5), '-', c(1, 1), c(2, 4)},
                    Case{"ProductOfFractions", c(1.5f, -2.5f), '*', c(0.5f, 0.25f),
                         c(1.375f, -0.875f)},
                    // Rounding each partial product to single precision first would give 0.
                    Case{"ProductCancellation", c(1.000244140625f, 1), '*',
                         c(1.000244140625f, 1.00048828125f), c(kTwoToMinus24, 2.0009765625f)},
                    Case{"DifferenceCancellation", c(1.000244140625f, 1), '-',
                         c(1.000244140625f, 1.00048828125f), c(0, -0.00048828125f)},
                    // Below the single-precision range: a subnormal, then zero.
                    Case{"SubnormalProduct", c(std::ldexp(1.0f, -70), 0), '*',
                         c(std::ldexp(1.5f, -70), 0), c(std::ldexp(1.5f, -140), 0)},
                    Case{"UnderflowToZero", c(std::ldexp(1.0f, -80), 0), '*',
                         c(std::ldexp(1.0f, -80), 0), c(0, 0)},
                    // Above it: infinity, as IEEE rounding to nearest gives.
                    Case{"OverflowToInfinity", c(1e20f, 1e20f), '*', c(1e19f, 1e19f), c(0, kInf)},
                    Case{"SumOverflow", c(3e38f, -3e38f), '+', c(3e38f, -3e38f), c(kInf, -kInf)}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    SignsAndTies, Operations,
    testing::Values(
        // Zeros keep the signs of IEEE arithmetic.
        Case{"ZeroDifferenceIsPositive", c(1, 0), '-', c(1, 0), c(0, 0)},
        Case{"SumOfNegativeZeros", c(-0.0f, -0.0f), '+', c(-0.0f, -0.0f), c(-0.0f, -0.0f)},
        Case{"ProductOfNegativeZeros", c(-0.0f, -0.0f), '*', c(1, 1), c(0, -0.0f)},
        // Exactly halfway between two floats but for the other partial
        // product: 2^-60 of it stays in 64 bits and decides the rounding,
        // 2^-72 is lost there and the tie goes to even.
        Case{"HairBelowHalfway", c(0x1.001p0f, 0x1p-30f), '*', c(0x1.003p0f, 0x1p-30f),
             c(0x1.004002p0f, 0x1.002p-29f)},
        Case{"RoundedTwiceToEven", c(0x1.001p0f, 0x1p-36f), '*', c(0x1.003p0f, 0x1p-36f),
             c(0x1.004004p0f, 0x1.002p-35f)},
        // The same at the top of the range, where even is infinity...
        Case{"HairBelowOverflowStaysFinite", c(0x1.231cp74f, 0x1p34f), '*', c(0x1.c24p53f, 0x1p34f),
             c(0x1.fffffep127f, 0x1.231c0ep108f)},
        Case{"RoundedTwiceToInfinity", c(0x1.231cp74f, 0x1p29f), '*', c(0x1.c24p53f, 0x1p29f),
             c(kInf, 0x1.231c0ep103f)},
        // ...and at the bottom, between two subnormals.
        Case{"RoundedTwiceToSubnormal", c(0x1.8p-75f, 0x1p-110f), '*', c(0x1p-74f, 0x1p-110f),
             c(0x1p-148f, 0)}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(RoundingTo64BitsAndCarries, Operations, testing::ValuesIn(kRoundingCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
