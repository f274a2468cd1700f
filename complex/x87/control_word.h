#pragma once

#include <cstdint>

// The x87 control word, read and written with the FPU's own instructions, so
// that the same code serves glibc and MinGW, whose C libraries offer different
// calls for it (and MinGW's leave the precision control alone on x86-64).
namespace x87 {

using ControlWord = std::uint16_t;

// The precision control field: the significand width that x87 additions and
// multiplications round to.
enum class Precision : ControlWord { bits24 = 0x000, bits53 = 0x200, bits64 = 0x300 };
inline constexpr ControlWord kPrecisionField = 0x300;

inline ControlWord control_word() {
  ControlWord word;
  __asm__ __volatile__("fnstcw %0" : "=m"(word));
  return word;
}

inline void set_control_word(ControlWord word) { __asm__ __volatile__("fldcw %0" : : "m"(word)); }

inline ControlWord with_precision(ControlWord word, Precision precision) {
  return static_cast<ControlWord>((word & ~kPrecisionField) | static_cast<ControlWord>(precision));
}

inline Precision precision(ControlWord word) {
  return static_cast<Precision>(word & kPrecisionField);
}

}  // namespace x87
