#pragma once

#include <ostream>

#include "complex/complex.h"

// One operation on two operands and the result it must give, to the bit.
struct Case {
  const char* name;
  Complex a;
  char operation;
  Complex b;
  Complex expected;
};

inline void PrintTo(const Case& test, std::ostream* out) { *out << test.name; }

// The case carried out by `Ops`, any type with the three operations as
// static functions of two Complex.
template <class Ops>
Complex apply(const Case& test) {
  switch (test.operation) {
    case '+':
      return Ops::sum(test.a, test.b);
    case '-':
      return Ops::difference(test.a, test.b);
    default:
      return Ops::product(test.a, test.b);
  }
}

// Results decided by the rounding to 64 bits, and the carries of the rounding
// to single precision. In each product one part is a float halfway value M
// (bit 2^-24 of its binade set, none under it) plus or minus a small term
// near 2^-64 of it, the guard bit of the 64-bit rounding. Exactly 2^-64 more
// is a tie there, which goes to even, M itself, and M then ties to the even
// float below it; rounding that first tie away from zero gives the float
// above. A little more than 2^-64 rounds up to M + 2^-63, and so to the float
// above; ignoring what lies under the guard bit gives the float below.
// A sum or difference of two floats needs the 64-bit rounding only where the
// smaller lies below 2^-40 of the larger, and then rounding up or down gives
// the larger one alike: no such case can tell the direction of the first
// rounding. It can still tell its exponent: 1 - 2^-70 lies in the binade
// below 1 and rounds up to 1 by carrying out of the 64 bits, where the
// exponent must grow by one.
inline const Case kRoundingCases[] = {
    // Imaginary part: 0x1.001p0^2 = M = 1 + 2^-11 + 2^-24, plus 2^-64 from
    // 0x1p-32 * 0x1p-32; the real part cancels exactly.
    {"TieAt64BitsGoesToEven", Complex{0x1.001p0f, 0x1p-32f}, '*', Complex{0x1p-32f, 0x1.001p0f},
     Complex{0, 0x1.002p0f}},
    {"NegativeTieAt64BitsGoesToEven", Complex{-0x1.001p0f, -0x1p-32f}, '*',
     Complex{0x1p-32f, 0x1.001p0f}, Complex{0, -0x1.002p0f}},
    // M + 2^-64 + 2^-87: only the bit 23 places under the guard bit decides.
    {"JustAboveTheTieRoundsUp", Complex{0x1.001p0f, 0x1p-32f}, '*',
     Complex{0x1.000002p-32f, 0x1.001p0f}, Complex{0x1.001p-55f, 0x1.002002p0f}},
    {"NegativeJustAboveTheTieRoundsUp", Complex{-0x1.001p0f, -0x1p-32f}, '*',
     Complex{0x1.000002p-32f, 0x1.001p0f}, Complex{-0x1.001p-55f, -0x1.002002p0f}},
    // M + 2^-64 - 2^-88: guard bit clear, so M, and the float below.
    {"JustBelowTheTieRoundsDown", Complex{0x1.001p0f, 0x1p-32f}, '*',
     Complex{0x1.fffffep-33f, 0x1.001p0f}, Complex{-0x1.001p-56f, 0x1.002p0f}},
    // Real part: M minus a partial product of -2^-64.
    {"RealPartTieAt64BitsGoesToEven", Complex{0x1.001p0f, 0x1p-32f}, '*',
     Complex{0x1.001p0f, -0x1p-32f}, Complex{0x1.002p0f, 0}},
    {"NegativeRealPartTieAt64BitsGoesToEven", Complex{-0x1.001p0f, 0x1p-32f}, '*',
     Complex{0x1.001p0f, 0x1p-32f}, Complex{-0x1.002p0f, 0}},
    // Real part, a difference that borrows: 0x1.10001p0 * 0x1.00001p0 is
    // M + 2^-40 with M = 1 + 2^-4 + 2^-19 + 2^-24; taking 2^-40 - 2^-64 away
    // (0x1.fffffep-21 * 0x1p-20) leaves M + 2^-64, and taking
    // 2^-40 - 2^-64 - 3 * 2^-87 (0x1.fffffap-21 * 0x1.000002p-20) leaves
    // M + 2^-64 + 3 * 2^-87.
    {"TieAt64BitsAfterABorrowGoesToEven", Complex{0x1.10001p0f, 0x1.fffffep-21f}, '*',
     Complex{0x1.00001p0f, 0x1p-20f}, Complex{0x1.10002p0f, 0x1.08001p-19f}},
    {"NegativeTieAt64BitsAfterABorrowGoesToEven", Complex{-0x1.10001p0f, -0x1.fffffep-21f}, '*',
     Complex{0x1.00001p0f, 0x1p-20f}, Complex{-0x1.10002p0f, -0x1.08001p-19f}},
    {"JustAboveTheTieAfterABorrowRoundsUp", Complex{0x1.10001p0f, 0x1.fffffap-21f}, '*',
     Complex{0x1.00001p0f, 0x1.000002p-20f}, Complex{0x1.100022p0f, 0x1.08001p-19f}},
    // 4.0009765625 * 1.003173828125 = 4 * (1 + 14 * 2^-12 + 13 * 2^-24), plus
    // 2^-62 = 4 * 2^-64: printed 4.01367, where the float above is 4.01368.
    {"TieAt64BitsChangesThePrintedDigits", Complex{0x1.001p2f, 0x1p-31f}, '*',
     Complex{0x1p-31f, 0x1.00dp0f}, Complex{0x1.7fb8p-30f, 0x1.00e00cp2f}},
    // 1 - 2^-79 * (1 - 2^-24)^2: a partial product 48 bits long whose last bit
    // lies just below the 128 bits the sum is formed in, and so as large as
    // such a term can be, taken from a power of two, where the exact result
    // falls into the binade below.
    {"PartialProductBelowTheSumsWindowLeavesTheOther", Complex{1, 0x1.fffffep-40f}, '*',
     Complex{1, 0x1.fffffep-41f}, Complex{1, 0x1.7ffffep-39f}},
    // 2 - 2^-24 ties and 2 - 2^-25 rounds up, both to a significand of 2^24,
    // which moves to the next binade: 2.
    {"SumCarriesIntoTheNextBinade", Complex{0x1.fffffep0f, -0x1.fffffep0f}, '+',
     Complex{0x1p-24f, -0x1p-24f}, Complex{2, -2}},
    {"DifferenceCarriesIntoTheNextBinade", Complex{0x1.fffffep0f, -0x1.fffffep0f}, '-',
     Complex{-0x1.8p-24f, 0x1.8p-24f}, Complex{2, -2}},
    // 1 - 2^-70, seventy ones under the binary point, rounds up to 1 at 64 bits:
    // the rounding carries out of them, back into the binade of 1.
    {"SumCarriesOutOf64BitsBackToOne", Complex{1, 0}, '+', Complex{-0x1p-70f, 0}, Complex{1, 0}},
    // (1 + 2^-35 i)^2 = 1 - 2^-70 + 2^-34 i: the real part carries the same way.
    {"ProductCarriesOutOf64BitsBackToOne", Complex{1, 0x1p-35f}, '*', Complex{1, 0x1p-35f},
     Complex{1, 0x1p-34f}},
};
