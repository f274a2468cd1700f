#pragma once

#include <iostream>

#include "complex/complex.h"
#include "complex/complex_io.h"

namespace calculator {

// Writes the input prompt to `out`, then reads the real and then the imaginary
// part from `in`. A part that cannot be read keeps its value, and so does every
// part after it: the stream stays failed and later reads take nothing.
void read(Complex& z, std::istream& in = std::cin, std::ostream& out = std::cout);

// Writes z as real part, sign, imaginary part and "i", e.g. 4+6i or -2-2i.
inline void print(const Complex& z, std::ostream& out = std::cout) { out << z; }

}  // namespace calculator
