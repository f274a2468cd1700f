#include "console/number_io.h"

#include <cmath>

#include "console/cp866.h"

namespace console {
namespace {

constexpr auto kPrompt =
    cp866::text(u8"\n Введите веществ. и мнимую части компл.числа (через пробел): ");

// The standard extraction stores 0 into its target when it fails; a part
// that fails must keep the value it had.
void read_part(std::istream& in, float& part) {
  float value;
  if (in >> value) part = value;
}

}  // namespace

void read(Complex& z, std::istream& in, std::ostream& out) {
  out << kPrompt.view();
  read_part(in, z.re);
  read_part(in, z.im);
}

void print(const Complex& z, std::ostream& out) {
  out << z.re;
  // A zero has no minus sign to stand between the parts, so every imaginary
  // part without one gets a plus: 4+0i, and -0 keeps its own sign as 4-0i.
  if (!std::signbit(z.im)) out << '+';
  out << z.im << 'i';
}

}  // namespace console
