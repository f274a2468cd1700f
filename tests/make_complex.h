#pragma once

#include "complex/complex.h"

// A Complex with both parts set, as the tests write their cases.
inline Complex c(float re, float im) {
  Complex z;
  z.re = re;
  z.im = im;
  return z;
}
