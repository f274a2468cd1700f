#pragma once

#include <istream>
#include <ostream>

#include "complex/complex.h"

// A complex number as text: two decimal numbers in, the form a+bi out.

// Reads the real and then the imaginary part. A part that cannot be read
// keeps its value, and so does every part after it: the stream stays failed.
std::istream& operator>>(std::istream& in, Complex& z);

// Writes real part, sign, imaginary part and "i", e.g. 4+6i or -2-2i.
std::ostream& operator<<(std::ostream& out, const Complex& z);
