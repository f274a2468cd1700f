// The portable arithmetic against the x87 one, bit for bit: both are built
// into this test, where long double is the x87 format.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "complex/arithmetic.h"
#include "operands.h"
#include "rounding_cases.h"

namespace {

using X87 = Operations<Arithmetic::x87>;
using Portable = Operations<Arithmetic::portable>;

// Equal bits, or NaN on both sides: which NaN comes out is not held to the bit.
bool same(float x87, float portable) {
  return bits(x87) == bits(portable) || (std::isnan(x87) && std::isnan(portable));
}

// The number of result parts in which the two arithmetics differ, each reported.
int differences(Complex a, Complex b) {
  const Complex x87[] = {X87::sum(a, b), X87::difference(a, b), X87::product(a, b)};
  const Complex portable[] = {Portable::sum(a, b), Portable::difference(a, b),
                              Portable::product(a, b)};
  int count = 0;
  for (int operation = 0; operation < 3; ++operation) {
    for (const auto part : {&Complex::re, &Complex::im}) {
      if (same(x87[operation].*part, portable[operation].*part)) continue;
      ++count;
      ADD_FAILURE() << "operation "
                    << "+-*"[operation] << " of (" << std::hexfloat << a.re << ", " << a.im
                    << ") and (" << b.re << ", " << b.im << "): x87 " << x87[operation].*part
                    << ", portable " << portable[operation].*part;
    }
  }
  return count;
}

TEST(ArithmeticPaths, AgreeOnTenMillionDrawnPairs) {
  constexpr int kPairs = 10'000'000;
  Operands operands(20261222);
  int mismatches = 0;
  for (int i = 0; i < kPairs && mismatches < 10; ++i) {
    const auto [a, b] = operands.draw(i % Operands::kKinds);
    mismatches += differences(a, b);
  }
  EXPECT_EQ(mismatches, 0);
}

// Every pair of operands whose parts are zeros of either sign, infinities,
// NaNs, the largest float or the smallest subnormal.
TEST(ArithmeticPaths, AgreeOnZerosInfinitiesAndNaNs) {
  const float inf = std::numeric_limits<float>::infinity();
  const float values[] = {0.0f,
                          -0.0f,
                          1.0f,
                          -1.0f,
                          inf,
                          -inf,
                          std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::denorm_min()};
  int mismatches = 0;
  for (float ar : values) {
    for (float ai : values) {
      for (float br : values) {
        for (float bi : values) mismatches += differences(Complex{ar, ai}, Complex{br, bi});
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// The constructed cases, on each arithmetic: where the two agree on a wrong
// result, comparing them cannot tell, and a build that chooses the x87 one
// runs no other test of the portable one.
TEST(ArithmeticPaths, GiveTheConstructedRoundingResults) {
  for (const Case& test : kRoundingCases) {
    for (const auto& [arithmetic, result] :
         {std::pair{"x87", apply<X87>(test)}, std::pair{"portable", apply<Portable>(test)}}) {
      EXPECT_EQ(bits(result.re), bits(test.expected.re))
          << test.name << ", " << arithmetic << ": " << std::hexfloat << result.re;
      EXPECT_EQ(bits(result.im), bits(test.expected.im))
          << test.name << ", " << arithmetic << ": " << std::hexfloat << result.im;
    }
  }
}

}  // namespace
