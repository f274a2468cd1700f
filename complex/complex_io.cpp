#include "complex/complex_io.h"

#include <cmath>

#include "complex/decimal_io.h"

std::istream& operator>>(std::istream& in, Complex& z) {
  read_decimal(in, z.re);
  read_decimal(in, z.im);
  return in;
}

std::ostream& operator<<(std::ostream& out, const Complex& z) {
  out << z.re;
  // A zero has no minus sign to stand between the parts, so every imaginary
  // part without one gets a plus: 4+0i, and -0 keeps its own sign as 4-0i.
  if (!std::signbit(z.im)) out << '+';
  return out << z.im << 'i';
}
