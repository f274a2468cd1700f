#include "complex/complex.h"

#include <type_traits>

#include "complex/arithmetic.h"

#ifdef __FAST_MATH__
#error "-ffast-math breaks the rounding of the complex operations"
#endif

// The arithmetic that complex/CMakeLists.txt chose for this target.
using ChosenOperations = Operations<Arithmetic::COMPLEX_ARITHMETIC>;

static_assert(std::is_trivial_v<Complex> && std::is_standard_layout_v<Complex>);

Complex Complex::operator+(Complex b) const { return ChosenOperations::sum(*this, b); }

Complex Complex::operator-(Complex b) const { return ChosenOperations::difference(*this, b); }

Complex Complex::operator*(Complex b) const { return ChosenOperations::product(*this, b); }
