#pragma once

// A complex number as two single-precision parts. Default construction leaves
// both parts unset, like any plain value. Each part of a result is what the
// 80-bit extended format holds of the exact result, rounded to single
// precision exactly once, on every target.
struct Complex {
  float re;
  float im;

  Complex operator+(Complex b) const;
  Complex operator-(Complex b) const;
  Complex operator*(Complex b) const;
};
