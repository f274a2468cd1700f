#include "complex/complex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "make_complex.h"

namespace {

struct Case {
  const char* name;
  Complex a;
  char operation;
  Complex b;
  Complex expected;
};

void PrintTo(const Case& test, std::ostream* out) { *out << test.name; }

Complex apply(const Case& test) {
  switch (test.operation) {
    case '+':
      return test.a + test.b;
    case '-':
      return test.a - test.b;
    default:
      return test.a * test.b;
  }
}

class Operations : public testing::TestWithParam<Case> {};

TEST_P(Operations, GiveTheExactlyRoundedResult) {
  const Case& test = GetParam();
  const Complex a = test.a, b = test.b;
  const Complex result = apply(test);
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

}  // namespace
