#include "complex/arithmetic.h"

#include <limits>

#include "complex/x87/control_word.h"

namespace {

// The extended format with its 64-bit significand: the product of two 24-bit
// significands fits it exactly, so only the sum of the partial products rounds.
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "long double must be the 80-bit extended format");
static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<float>::digits == 24);

// The compiler does not know that x87 arithmetic depends on the control word,
// and may move it across the instructions that set the word. Passing a value
// through an empty asm pins it: what is computed from it comes after.
template <class T>
void pin(T& value) {
  __asm__ __volatile__("" : "+m"(value));
}

Extended wide(float x) { return x; }

// Runs `compute` on a and b with the x87 precision control at 64 bits, as the
// rounding needs, whatever it was when called (a Windows process starts with
// 53), and puts the control word back as it was.
template <class Compute>
Complex with_64_bit_precision(Complex a, Complex b, Compute compute) {
  const x87::ControlWord caller = x87::control_word();
  x87::set_control_word(x87::with_64_bit_precision(caller));
  pin(a);
  pin(b);
  Extended re, im;
  compute(wide(a.re), wide(a.im), wide(b.re), wide(b.im), re, im);
  pin(re);
  pin(im);
  x87::set_control_word(caller);
  // Storing to single precision rounds as the rounding control says; the
  // precision control does not take part.
  return {static_cast<float>(re), static_cast<float>(im)};
}

}  // namespace

template <>
Complex Operations<Arithmetic::x87>::sum(Complex a, Complex b) {
  return with_64_bit_precision(
      a, b, [](Extended ar, Extended ai, Extended br, Extended bi, Extended& re, Extended& im) {
        re = ar + br;
        im = ai + bi;
      });
}

template <>
Complex Operations<Arithmetic::x87>::difference(Complex a, Complex b) {
  return with_64_bit_precision(
      a, b, [](Extended ar, Extended ai, Extended br, Extended bi, Extended& re, Extended& im) {
        re = ar - br;
        im = ai - bi;
      });
}

template <>
Complex Operations<Arithmetic::x87>::product(Complex a, Complex b) {
  return with_64_bit_precision(
      a, b, [](Extended ar, Extended ai, Extended br, Extended bi, Extended& re, Extended& im) {
        re = ar * br - ai * bi;
        im = ar * bi + ai * br;
      });
}
