#include "complex/complex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "result_parts.h"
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
  // The same bits: the same value, and zeros of the same sign.
  EXPECT_TRUE(same_result("", test.operation, a, b, result, test.expected));
  EXPECT_TRUE(a.re == test.a.re && a.im == test.a.im && b.re == test.b.re && b.im == test.b.im);
}

const float kTwoToMinus24 = std::ldexp(1.0f, -24);
const float kInf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Cases, Operations,
    testing::Values(Case{"Sum", Complex{1, 2}, '+', Complex{3, 4}, Complex{4, 6}},
                    Case{"Difference", Complex{1, 2}, '-', Complex{3, 4}, Complex{-2, -2}},
                    Case{"Product", Complex{1, 2}, '*', Complex{3, 4}, Complex{-5, 10}},
                    Case{"DifferenceLeftFirst", Complex{1, 1}, '-', Complex{3, 5}, Complex{-2, -4}},
                    Case{"DifferenceSwapped", Complex{3, 5}, '-', Complex{1, 1}, Complex{2, 4}},
                    Case{"ProductOfFractions", Complex{1.5f, -2.5f}, '*', Complex{0.5f, 0.25f},
                         Complex{1.375f, -0.875f}},
                    // Rounding each partial product to single precision first would give 0.
                    Case{"ProductCancellation", Complex{1.000244140625f, 1}, '*',
                         Complex{1.000244140625f, 1.00048828125f},
                         Complex{kTwoToMinus24, 2.0009765625f}},
                    Case{"DifferenceCancellation", Complex{1.000244140625f, 1}, '-',
                         Complex{1.000244140625f, 1.00048828125f}, Complex{0, -0.00048828125f}},
                    // Below the single-precision range: a subnormal, then zero.
                    Case{"SubnormalProduct", Complex{std::ldexp(1.0f, -70), 0}, '*',
                         Complex{std::ldexp(1.5f, -70), 0}, Complex{std::ldexp(1.5f, -140), 0}},
                    Case{"UnderflowToZero", Complex{std::ldexp(1.0f, -80), 0}, '*',
                         Complex{std::ldexp(1.0f, -80), 0}, Complex{0, 0}},
                    // Above it: infinity, as IEEE rounding to nearest gives.
                    Case{"OverflowToInfinity", Complex{1e20f, 1e20f}, '*', Complex{1e19f, 1e19f},
                         Complex{0, kInf}},
                    Case{"SumOverflow", Complex{3e38f, -3e38f}, '+', Complex{3e38f, -3e38f},
                         Complex{kInf, -kInf}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    SignsAndTies, Operations,
    testing::Values(
        // Zeros keep the signs of IEEE arithmetic.
        Case{"ZeroDifferenceIsPositive", Complex{1, 0}, '-', Complex{1, 0}, Complex{0, 0}},
        Case{"SumOfNegativeZeros", Complex{-0.0f, -0.0f}, '+', Complex{-0.0f, -0.0f},
             Complex{-0.0f, -0.0f}},
        Case{"ProductOfNegativeZeros", Complex{-0.0f, -0.0f}, '*', Complex{1, 1},
             Complex{0, -0.0f}},
        // Exactly halfway between two floats but for the other partial
        // product: 2^-60 of it stays in 64 bits and decides the rounding,
        // 2^-72 is lost there and the tie goes to even.
        Case{"HairBelowHalfway", Complex{0x1.001p0f, 0x1p-30f}, '*', Complex{0x1.003p0f, 0x1p-30f},
             Complex{0x1.004002p0f, 0x1.002p-29f}},
        Case{"RoundedTwiceToEven", Complex{0x1.001p0f, 0x1p-36f}, '*',
             Complex{0x1.003p0f, 0x1p-36f}, Complex{0x1.004004p0f, 0x1.002p-35f}},
        // The same at the top of the range, where even is infinity...
        Case{"HairBelowOverflowStaysFinite", Complex{0x1.231cp74f, 0x1p34f}, '*',
             Complex{0x1.c24p53f, 0x1p34f}, Complex{0x1.fffffep127f, 0x1.231c0ep108f}},
        Case{"RoundedTwiceToInfinity", Complex{0x1.231cp74f, 0x1p29f}, '*',
             Complex{0x1.c24p53f, 0x1p29f}, Complex{kInf, 0x1.231c0ep103f}},
        // ...and at the bottom, between two subnormals.
        Case{"RoundedTwiceToSubnormal", Complex{0x1.8p-75f, 0x1p-110f}, '*',
             Complex{0x1p-74f, 0x1p-110f}, Complex{0x1p-148f, 0}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(RoundingTo64BitsAndCarries, Operations, testing::ValuesIn(kRoundingCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
