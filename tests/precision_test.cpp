// The operations against GNU MPFR: each result part must be the exact value
// rounded to a 64-bit significand and then once more to single precision.

#include <gtest/gtest.h>
#include <mpfr.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "complex/complex.h"
#include "make_complex.h"

namespace {

class Reference {
 public:
  Reference() {
    for (mpfr_t* exact : {&a_, &b_, &c_, &d_}) mpfr_init2(*exact, 24);
    for (mpfr_t* product : {&left_, &right_}) mpfr_init2(*product, 48);
    mpfr_init2(extended_, 64);
  }
  ~Reference() {
    for (mpfr_t* value : {&a_, &b_, &c_, &d_, &left_, &right_, &extended_}) mpfr_clear(*value);
  }

  float sum(float a, float b) {
    set(a, b);
    mpfr_add(extended_, a_, b_, MPFR_RNDN);
    return to_float();
  }
  float difference(float a, float b) {
    set(a, b);
    mpfr_sub(extended_, a_, b_, MPFR_RNDN);
    return to_float();
  }
  // a*b - c*d, or a*b + c*d: exact partial products, one extended rounding.
  float products(float a, float b, float c, float d, bool add) {
    set(a, b);
    mpfr_set_flt(c_, c, MPFR_RNDN);
    mpfr_set_flt(d_, d, MPFR_RNDN);
    mpfr_mul(left_, a_, b_, MPFR_RNDN);
    mpfr_mul(right_, c_, d_, MPFR_RNDN);
    if (add) {
      mpfr_add(extended_, left_, right_, MPFR_RNDN);
    } else {
      mpfr_sub(extended_, left_, right_, MPFR_RNDN);
    }
    return to_float();
  }

 private:
  void set(float a, float b) {
    mpfr_set_flt(a_, a, MPFR_RNDN);
    mpfr_set_flt(b_, b, MPFR_RNDN);
  }
  // mpfr_get_flt rounds correctly into the subnormal range and to infinity.
  float to_float() { return mpfr_get_flt(extended_, MPFR_RNDN); }

  mpfr_t a_, b_, c_, d_, left_, right_, extended_;
};

// Operands that reach the hard cases: any finite float, numbers of nearby or
// distant magnitude, tiny ones whose products are subnormal, pairs whose sums
// or partial products nearly cancel, and products that lie a hair off halfway
// between two floats, where rounding to fewer than 64 bits first would round
// the wrong way.
class Operands {
 public:
  explicit Operands(std::uint64_t seed) : random_(seed) {}

  float any() {
    for (;;) {
      const float x = std::bit_cast<float>(static_cast<std::uint32_t>(random_()));
      if (std::isfinite(x)) return x;
    }
  }
  float near(float x, int max_ulps) {
    const auto bits = std::bit_cast<std::int32_t>(x);
    std::uniform_int_distribution<int> step(-max_ulps, max_ulps);
    const float y = std::bit_cast<float>(bits + step(random_));
    return std::isfinite(y) ? y : x;
  }
  float scaled(int min_exponent, int max_exponent) {
    std::uniform_real_distribution<float> mantissa(1.0f, 2.0f);
    std::uniform_int_distribution<int> exponent(min_exponent, max_exponent);
    const float x = std::ldexp(mantissa(random_), exponent(random_));
    return random_() % 2 ? -x : x;
  }
  // (1 + k/4096)(1 + j/4096) with k and j odd is exactly halfway between two
  // floats; the other partial product, 2^-54 to 2^-61 of it, tips it one way.
  std::pair<Complex, Complex> nearly_halfway(bool in_imaginary_part) {
    std::uniform_int_distribution<int> odd(0, 1023);
    const float u = 1.0f + static_cast<float>(2 * odd(random_) + 1) / 4096.0f;
    const float v = 1.0f + static_cast<float>(2 * odd(random_) + 1) / 4096.0f;
    const float t1 = scaled(-30, -27), t2 = scaled(-31, -27);
    std::uniform_int_distribution<int> exponent(-20, 20);
    const int left = exponent(random_), right = exponent(random_);
    const Complex a = c(std::ldexp(u, left), std::ldexp(t1, left));
    const float b_re = in_imaginary_part ? t2 : v, b_im = in_imaginary_part ? v : t2;
    return {a, c(std::ldexp(b_re, right), std::ldexp(b_im, right))};
  }

  // One pair of operands of the kind chosen by `kind`.
  std::pair<Complex, Complex> draw(int kind) {
    switch (kind) {
      case 0:
        return {c(any(), any()), c(any(), any())};
      case 1: {  // ordinary magnitudes
        return {c(scaled(-20, 20), scaled(-20, 20)), c(scaled(-20, 20), scaled(-20, 20))};
      }
      case 2: {  // wide exponent gaps
        return {c(scaled(-60, 60), scaled(-60, 60)), c(scaled(-60, 60), scaled(-60, 60))};
      }
      case 3: {  // subnormal and underflowing results
        return {c(scaled(-90, -50), scaled(-149, -120)), c(scaled(-90, -50), scaled(-20, 0))};
      }
      case 4: {  // sums and differences that cancel
        const Complex a = c(scaled(-30, 30), scaled(-30, 30));
        return {a, c(-near(a.re, 4), near(a.im, 4))};
      }
      case 6:
        return nearly_halfway(false);
      case 7:
        return nearly_halfway(true);
      default: {  // partial products that cancel: a.re*b.re close to a.im*b.im
        const float ar = scaled(-30, 30), ai = scaled(-30, 30), br = scaled(-30, 30);
        const float bi = near(static_cast<float>(static_cast<double>(ar) * br / ai), 3);
        return {c(ar, ai), c(br, random_() % 2 ? bi : -bi)};
      }
    }
  }

 private:
  std::mt19937_64 random_;
};

std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }

TEST(Precision, EveryResultPartIsRoundedOnceFromTheExtendedResult) {
  constexpr int kPairs = 1'200'000;
  constexpr int kKinds = 8;
  Reference reference;
  Operands operands(20261221);
  int mismatches = 0;
  for (int i = 0; i < kPairs && mismatches < 10; ++i) {
    const auto [a, b] = operands.draw(i % kKinds);
    const Complex sum = a + b, difference = a - b, product = a * b;
    const float expected[] = {
        reference.sum(a.re, b.re),
        reference.sum(a.im, b.im),
        reference.difference(a.re, b.re),
        reference.difference(a.im, b.im),
        reference.products(a.re, b.re, a.im, b.im, false),
        reference.products(a.re, b.im, a.im, b.re, true),
    };
    const float actual[] = {sum.re, sum.im, difference.re, difference.im, product.re, product.im};
    for (int part = 0; part < 6; ++part) {
      if (bits(actual[part]) != bits(expected[part])) {
        ++mismatches;
        ADD_FAILURE() << "part " << part << " of (" << a.re << ", " << a.im << ") and (" << b.re
                      << ", " << b.im << "): " << std::hexfloat << actual[part] << " instead of "
                      << expected[part];
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// The draws must reach the results that a weaker rounding gets wrong.
TEST(Precision, TheDrawsReachSubnormalCancellingAndNearlyHalfwayResults) {
  Operands operands(20261221);
  int subnormal = 0, single_differs = 0, double_differs = 0;
  for (int i = 0; i < 80'000; ++i) {
    const auto [a, b] = operands.draw(i % 8);
    const Complex product = a * b;
    if (std::fpclassify(product.re) == FP_SUBNORMAL) ++subnormal;
    if (a.re * b.re - a.im * b.im != product.re) ++single_differs;
    const double re = static_cast<double>(a.re) * b.re - static_cast<double>(a.im) * b.im;
    const double im = static_cast<double>(a.re) * b.im + static_cast<double>(a.im) * b.re;
    if (static_cast<float>(re) != product.re || static_cast<float>(im) != product.im) {
      ++double_differs;
    }
  }
  EXPECT_GT(subnormal, 1000);
  EXPECT_GT(single_differs, 1000);
  EXPECT_GT(double_differs, 1000);
}

}  // namespace
