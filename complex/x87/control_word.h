#pragma once

#include <cstdint>

// The x87 control word, read and written with the FPU's own instructions, so
// that the same code serves glibc and MinGW, whose C libraries offer different
// calls for it (and MinGW's leave the precision control alone on x86-64).
namespace x87 {

using ControlWord = std::uint16_t;

// The precision control field: the significand width that x87 additions and
// multiplications round to, 64 bits when both its bits are set.
inline constexpr ControlWord kPrecisionField = 0x300;
inline constexpr ControlWord kPrecision64Bits = 0x300;

inline ControlWord control_word() {
  ControlWord word;
  __asm__ __volatile__("fnstcw %0" : "=m"(word));
  return word;
}

inline void set_control_word(ControlWord word) { __asm__ __volatile__("fldcw %0" : : "m"(word)); }

inline ControlWord with_64_bit_precision(ControlWord word) {
  return static_cast<ControlWord>((word & ~kPrecisionField) | kPrecision64Bits);
}

}  // namespace x87
