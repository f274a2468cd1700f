#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <utility>

#include "complex/complex.h"

// Operands that reach the hard cases: any finite float, numbers of nearby or
// distant magnitude, tiny ones whose products are subnormal, pairs whose sums
// or partial products nearly cancel, and products that lie a hair off halfway
// between two floats, where rounding to fewer than 64 bits first would round
// the wrong way, or so close to halfway that rounding to 64 bits lands on it.
class Operands {
 public:
  static constexpr int kKinds = 10;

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
  // floats; the other partial product, a small fraction of it (2^-54 to 2^-61
  // tips it one way; below 2^-64, rounding to 64 bits takes it back to halfway).
  std::pair<Complex, Complex> nearly_halfway(bool in_imaginary_part, int min_tip, int max_tip) {
    std::uniform_int_distribution<int> odd(0, 1023);
    const float u = 1.0f + static_cast<float>(2 * odd(random_) + 1) / 4096.0f;
    const float v = 1.0f + static_cast<float>(2 * odd(random_) + 1) / 4096.0f;
    const float t1 = scaled(min_tip, max_tip), t2 = scaled(min_tip - 1, max_tip);
    std::uniform_int_distribution<int> exponent(-20, 20);
    const int left = exponent(random_), right = exponent(random_);
    const Complex a = Complex{std::ldexp(u, left), std::ldexp(t1, left)};
    const float b_re = in_imaginary_part ? t2 : v, b_im = in_imaginary_part ? v : t2;
    return {a, Complex{std::ldexp(b_re, right), std::ldexp(b_im, right)}};
  }

  // One pair of operands of the kind chosen by `kind`, 0 to kKinds - 1.
  std::pair<Complex, Complex> draw(int kind) {
    switch (kind) {
      case 0:
        return {Complex{any(), any()}, Complex{any(), any()}};
      case 1: {  // ordinary magnitudes
        return {Complex{scaled(-20, 20), scaled(-20, 20)},
                Complex{scaled(-20, 20), scaled(-20, 20)}};
      }
      case 2: {  // wide exponent gaps
        return {Complex{scaled(-60, 60), scaled(-60, 60)},
                Complex{scaled(-60, 60), scaled(-60, 60)}};
      }
      case 3: {  // subnormal and underflowing results
        return {Complex{scaled(-90, -50), scaled(-149, -120)},
                Complex{scaled(-90, -50), scaled(-20, 0)}};
      }
      case 4: {  // sums and differences that cancel
        const Complex a = Complex{scaled(-30, 30), scaled(-30, 30)};
        return {a, Complex{-near(a.re, 4), near(a.im, 4)}};
      }
      case 6:
        return nearly_halfway(false, -30, -27);
      case 7:
        return nearly_halfway(true, -30, -27);
      case 8:
        return nearly_halfway(false, -36, -33);
      case 9:
        return nearly_halfway(true, -36, -33);
      default: {  // partial products that cancel: a.re*b.re close to a.im*b.im
        const float ar = scaled(-30, 30), ai = scaled(-30, 30), br = scaled(-30, 30);
        const float bi = near(static_cast<float>(static_cast<double>(ar) * br / ai), 3);
        return {Complex{ar, ai}, Complex{br, random_() % 2 ? bi : -bi}};
      }
    }
  }

 private:
  std::mt19937_64 random_;
};
