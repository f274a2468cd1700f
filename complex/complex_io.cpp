#include "complex/complex_io.h"

#include <cmath>

namespace {

// The standard extraction stores 0 into its target when it fails; a part
// that fails must keep the value it had.
void read_part(std::istream& in, float& part) {
  float value;
  if (in >> value) part = value;
}

}  // namespace

std::istream& operator>>(std::istream& in, Complex& z) {
  read_part(in, z.re);
  read_part(in, z.im);
  return in;
}

std::ostream& operator<<(std::ostream& out, const Complex& z) {
  out << z.re;
  // A zero has no minus sign to stand between the parts, so every imaginary
  // part without one gets a plus: 4+0i, and -0 keeps its own sign as 4-0i.
  if (!std::signbit(z.im)) out << '+';
  return out << z.im << 'i';
}
