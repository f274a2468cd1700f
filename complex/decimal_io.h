#pragma once

#include <istream>

// One part of a complex number as typed: an optional sign, decimal digits with
// an optional fraction after "." (".5" and "2." are numbers), and an optional
// exponent of "e" or "E", an optional sign and digits. The program scans it
// itself, so that every C++ library reads the same keystrokes the same way:
// "inf", "nan" and "0x10" are not numbers (the last reads 0 and stops at the
// "x"), whatever the stream's or the C library's locale is.
//
// Leading white space is skipped and the stream's states are set as the
// standard extraction sets them. Reading stops at the first character that
// cannot continue the number, which stays unread; nothing past it is asked
// for. A number with no digits, one ending in a bare exponent ("1.5e"), or one
// beyond the single-precision range fails: `part` keeps its value. One below
// the smallest subnormal reads as zero.
void read_decimal(std::istream& in, float& part);
