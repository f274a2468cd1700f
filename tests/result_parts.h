#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <ios>
#include <sstream>
#include <string>

#include "complex/complex.h"

// What the arithmetic tests say of a result part that is wrong: which part of
// which operation on which operands, and the values as hexadecimal floats (as
// %a writes them), every bit shown: in six decimal digits 0x1.002p+0 and
// 0x1.002002p+0 are both 1.00049.

inline std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }

inline std::string hex(float x) {
  std::ostringstream text;
  text << std::hexfloat << x;
  return text.str();
}

// "the imaginary part of the product of (0x1p+0, 0x1p-32) and (0x1p-32, 0x1p+0)",
// the operation given as its sign.
inline std::string part_of(char operation, bool imaginary, Complex a, Complex b) {
  const char* const name = operation == '+' ? "sum" : operation == '-' ? "difference" : "product";
  std::ostringstream text;
  text << std::hexfloat << "the " << (imaginary ? "imaginary" : "real") << " part of the " << name
       << " of (" << a.re << ", " << a.im << ") and (" << b.re << ", " << b.im << ")";
  return text.str();
}

// The six result parts in the order of expected-results.txt: z1+z2, z1-z2,
// z1*z2, real part first.
inline std::string part_of(int part, Complex a, Complex b) {
  return part_of("+-*"[part / 2], part % 2 == 1, a, b);
}

// Whether a part has the bits expected of it; where not, `part` and both values.
inline testing::AssertionResult same_bits(const std::string& part, float actual, float expected) {
  if (bits(actual) == bits(expected)) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << part << ": " << hex(actual) << " instead of " << hex(expected);
}

// Whether both parts of `operation` on a and b have the bits expected of
// them; where not, each wrong part on a line of its own, after `by` (who
// computed it), so that no caller can name one part for the other.
inline testing::AssertionResult same_result(const std::string& by, char operation, Complex a,
                                            Complex b, Complex actual, Complex expected) {
  const testing::AssertionResult re =
      same_bits(by + part_of(operation, false, a, b), actual.re, expected.re);
  const testing::AssertionResult im =
      same_bits(by + part_of(operation, true, a, b), actual.im, expected.im);
  if (re && im) return testing::AssertionSuccess();
  testing::AssertionResult failure = testing::AssertionFailure();
  if (!re) failure << re.message() << (im ? "" : "\n");
  if (!im) failure << im.message();
  return failure;
}
