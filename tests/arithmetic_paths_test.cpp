// The portable arithmetic against the x87 one, bit for bit: both are built
// into this test, where long double is the x87 format.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "complex/arithmetic.h"
#include "operands.h"
#include "result_parts.h"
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
  for (int part = 0; part < 6; ++part) {
    const auto half = part % 2 == 1 ? &Complex::im : &Complex::re;
    const float from_x87 = x87[part / 2].*half, from_portable = portable[part / 2].*half;
    if (same(from_x87, from_portable)) continue;
    ++count;
    ADD_FAILURE() << part_of(part, a, b) << ": x87 " << hex(from_x87) << ", portable "
                  << hex(from_portable);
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
      const std::string by = std::string(test.name) + ", by the " + arithmetic + " arithmetic: ";
      EXPECT_TRUE(same_result(by, test.operation, test.a, test.b, result, test.expected));
    }
  }
}

}  // namespace
