#pragma once

#include <array>
#include <cstdint>

#include "console/posix/charset.h"

// The terminal character sets that the fuzzers try, chosen by an input's
// first byte.
inline console::posix::Charset& terminal_set(std::uint8_t choice) {
  static console::posix::Charset utf8("UTF-8"), koi8r("KOI8-R"), cp1251("CP1251");
  static const std::array<console::posix::Charset*, 3> sets = {&utf8, &koi8r, &cp1251};
  return *sets[choice % sets.size()];
}
