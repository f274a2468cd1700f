#pragma once

// A complex number as two single-precision parts. Default construction leaves
// both parts unset, like any plain value; the operations widen their operands
// to the 80-bit extended format, compute there, and round each result part
// to single precision exactly once.
struct Complex {
  float re;
  float im;

  Complex operator+(Complex b) const;
  Complex operator-(Complex b) const;
  Complex operator*(Complex b) const;
};
