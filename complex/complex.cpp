#include "complex/complex.h"

#include <limits>
#include <type_traits>

#ifdef __FAST_MATH__
#error "-ffast-math breaks the rounding of the complex operations"
#endif

namespace {

// The extended format with its 64-bit significand: the product of two 24-bit
// significands fits it exactly, so only the sum of the partial products rounds.
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "long double must be the 80-bit extended format");
static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<float>::digits == 24);
static_assert(std::is_trivial_v<Complex> && std::is_standard_layout_v<Complex>);

Complex rounded(Extended re, Extended im) {
  Complex result;
  result.re = static_cast<float>(re);
  result.im = static_cast<float>(im);
  return result;
}

Extended wide(float x) { return x; }

}  // namespace

Complex Complex::operator+(Complex b) const {
  return rounded(wide(re) + wide(b.re), wide(im) + wide(b.im));
}

Complex Complex::operator-(Complex b) const {
  return rounded(wide(re) - wide(b.re), wide(im) - wide(b.im));
}

Complex Complex::operator*(Complex b) const {
  return rounded(wide(re) * wide(b.re) - wide(im) * wide(b.im),
                 wide(re) * wide(b.im) + wide(im) * wide(b.re));
}
