#pragma once

#include "complex/complex.h"

// The two ways the operations can be carried out, with the same results to the
// bit: in the x87 extended format where the compiler's long double is that
// format, and in integer arithmetic that rounds the same way everywhere else.
// The build compiles the one it chooses into the library; a test compiles both.
enum class Arithmetic { x87, portable };

// Every result part is the exact sum, difference or sum of the two exact
// partial products, rounded to a 64-bit significand and then once more to
// single precision, both times to nearest with ties to even.
template <Arithmetic>
struct Operations {
  static Complex sum(Complex a, Complex b);
  static Complex difference(Complex a, Complex b);
  static Complex product(Complex a, Complex b);
};

// Each arithmetic's own source file defines its three.
template <>
Complex Operations<Arithmetic::x87>::sum(Complex a, Complex b);
template <>
Complex Operations<Arithmetic::x87>::difference(Complex a, Complex b);
template <>
Complex Operations<Arithmetic::x87>::product(Complex a, Complex b);
template <>
Complex Operations<Arithmetic::portable>::sum(Complex a, Complex b);
template <>
Complex Operations<Arithmetic::portable>::difference(Complex a, Complex b);
template <>
Complex Operations<Arithmetic::portable>::product(Complex a, Complex b);
