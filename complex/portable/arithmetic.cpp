// The operations in integer arithmetic, for targets whose long double is not
// the x87 extended format: each result part is formed exactly, rounded to a
// 64-bit significand as the x87 would hold it, then rounded to single
// precision, subnormals and overflow included.

#include "complex/arithmetic.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace {

// An exact binary value: (-1)^negative * significand * 2^exponent.
struct Exact {
  bool negative;
  std::uint64_t significand;
  int exponent;
};

// The bits of a float are read and written as IEEE single precision.
static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<float>::digits == 24);
constexpr int kFloatBias = 127;
constexpr int kFloatFractionBits = 23;
constexpr int kMinFloatExponent = -149;  // of the last bit of the smallest subnormal

Exact exact(float x) {
  const auto bits = std::bit_cast<std::uint32_t>(x);
  const bool negative = (bits >> 31) != 0;
  const int biased = static_cast<int>(bits >> kFloatFractionBits & 0xFF);
  const std::uint32_t fraction = bits & ((1u << kFloatFractionBits) - 1);
  if (biased == 0) return {negative, fraction, kMinFloatExponent};
  return {negative, fraction | 1u << kFloatFractionBits, biased - kFloatBias - kFloatFractionBits};
}

// Exact: two 24-bit significands make at most 48 bits.
Exact times(Exact a, Exact b) {
  return {a.negative != b.negative, a.significand * b.significand, a.exponent + b.exponent};
}

int bit_length(std::uint64_t x) { return 64 - std::countl_zero(x); }

// The exponent of the leading bit of a nonzero value.
int top(Exact x) { return x.exponent + bit_length(x.significand) - 1; }

// Round to nearest, ties to even, given the bits below the kept ones: the
// first of them (guard) and whether any after it is set (sticky).
std::uint64_t rounded(std::uint64_t kept, bool guard, bool sticky) {
  return kept + (guard && (sticky || (kept & 1) != 0) ? 1 : 0);
}

// x / 2^shift rounded to nearest, ties to even; shift > 0.
std::uint64_t shifted_right_rounded(std::uint64_t x, int shift) {
  if (shift > 64) return 0;
  if (shift == 64) return rounded(0, (x >> 63) != 0, (x << 1) != 0);
  const std::uint64_t below = x & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  return rounded(x >> shift, (below & half) != 0, (below & (half - 1)) != 0);
}

float signed_float(bool negative, std::uint32_t magnitude) {
  return std::bit_cast<float>(magnitude | (negative ? 1u << 31 : 0u));
}

// The second rounding: a value of at most 64 significant bits to single
// precision, to a subnormal or zero below its range, to infinity above it.
float to_float(Exact x) {
  if (x.significand == 0) return signed_float(x.negative, 0);
  int exponent = std::max(top(x) - kFloatFractionBits, kMinFloatExponent);
  const int shift = exponent - x.exponent;
  std::uint64_t significand =
      shift <= 0 ? x.significand << -shift : shifted_right_rounded(x.significand, shift);
  if (significand == std::uint64_t{1} << (kFloatFractionBits + 1)) {
    significand >>= 1;
    ++exponent;
  }
  if (significand >> kFloatFractionBits == 0) {  // subnormal or zero
    return signed_float(x.negative, static_cast<std::uint32_t>(significand));
  }
  const int biased = exponent + kFloatFractionBits + kFloatBias;
  if (biased >= 0xFF) return signed_float(x.negative, 0xFFu << kFloatFractionBits);
  const auto fraction = static_cast<std::uint32_t>(significand) & ((1u << kFloatFractionBits) - 1);
  return signed_float(x.negative,
                      static_cast<std::uint32_t>(biased) << kFloatFractionBits | fraction);
}

// A 128-bit unsigned integer: room for the larger of two terms of at most 48
// bits and for every bit of a smaller one that can change their rounded sum.
struct Wide {
  std::uint64_t high;
  std::uint64_t low;
};

// x * 2^shift, 0 <= shift < 128, with x small enough to fit.
Wide placed(std::uint64_t x, int shift) {
  if (shift == 0) return {0, x};
  if (shift < 64) return {x >> (64 - shift), x << shift};
  return {x << (shift - 64), 0};
}

Wide plus(Wide a, Wide b) {
  const std::uint64_t low = a.low + b.low;
  return {a.high + b.high + (low < a.low ? 1u : 0u), low};
}

Wide minus(Wide a, Wide b) { return {a.high - b.high - (a.low < b.low ? 1u : 0u), a.low - b.low}; }

bool less(Wide a, Wide b) { return a.high < b.high || (a.high == b.high && a.low < b.low); }

int bit_length(Wide x) { return x.high != 0 ? 64 + bit_length(x.high) : bit_length(x.low); }

// The first rounding: x * 2^exponent to a 64-bit significand. The exponent
// range of the extended format holds every value formed here.
Exact to_64_bits(bool negative, Wide x, int exponent) {
  const int shift = bit_length(x) - 64;
  if (shift <= 0) return {negative, x.low, exponent};
  const std::uint64_t kept = shift == 64 ? x.high : x.high << (64 - shift) | x.low >> shift;
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  const std::uint64_t significand = rounded(kept, (x.low & half) != 0, (x.low & (half - 1)) != 0);
  if (significand == 0) {  // carried out of 64 bits
    return {negative, std::uint64_t{1} << 63, exponent + shift + 1};
  }
  return {negative, significand, exponent + shift};
}

// The exact x + y, rounded to 64 bits and then to single precision.
float rounded_sum(Exact x, Exact y) {
  if (x.significand == 0 && y.significand == 0) {
    return signed_float(x.negative && y.negative, 0);  // -0 only from -0 + -0
  }
  if (y.significand == 0) return to_float(x);
  if (x.significand == 0) return to_float(y);
  if (top(x) < top(y)) std::swap(x, y);
  // x's leading bit goes to bit 126 of the window, leaving bit 127 for a carry.
  const int window = top(x) - 126;
  const int shift = y.exponent - window;
  // A y whose last bit lies below the window, being at most 48 bits long, ends
  // below bit 47 of it: |y| < 2^(top(x) - 79). x, of at most 48 bits too, is a
  // 64-bit value whose neighbours lie 2^(top(x) - 64) or more away from it, so
  // x +- y rounds to x at 64 bits: such a y never changes the result.
  if (shift < 0) return to_float(x);
  const Wide big = placed(x.significand, x.exponent - window);
  const Wide small = placed(y.significand, shift);
  if (x.negative == y.negative) return to_float(to_64_bits(x.negative, plus(big, small), window));
  if (less(big, small)) return to_float(to_64_bits(y.negative, minus(small, big), window));
  const Wide difference = minus(big, small);
  if (difference.high == 0 && difference.low == 0) return 0.0f;  // exact cancellation gives +0
  return to_float(to_64_bits(x.negative, difference, window));
}

bool finite(float x) { return std::isfinite(x); }

// Infinities and NaNs take no rounding: double arithmetic gives the same
// infinity, or a NaN, as any IEEE arithmetic does. A difference is the sum
// with the right operand negated, which is exact, signed zeros included.
float sum(float a, float b) {
  if (!finite(a) || !finite(b)) return static_cast<float>(static_cast<double>(a) + b);
  return rounded_sum(exact(a), exact(b));
}

// a*b + c*d, with one rounding of the exact sum.
float sum_of_products(float a, float b, float c, float d) {
  if (!finite(a) || !finite(b) || !finite(c) || !finite(d)) {
    return static_cast<float>(static_cast<double>(a) * b + static_cast<double>(c) * d);
  }
  return rounded_sum(times(exact(a), exact(b)), times(exact(c), exact(d)));
}

}  // namespace

template <>
Complex Operations<Arithmetic::portable>::sum(Complex a, Complex b) {
  return {::sum(a.re, b.re), ::sum(a.im, b.im)};
}

template <>
Complex Operations<Arithmetic::portable>::difference(Complex a, Complex b) {
  return {::sum(a.re, -b.re), ::sum(a.im, -b.im)};
}

template <>
Complex Operations<Arithmetic::portable>::product(Complex a, Complex b) {
  return {sum_of_products(a.re, b.re, -a.im, b.im), sum_of_products(a.re, b.im, a.im, b.re)};
}
