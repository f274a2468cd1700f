#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "console/posix/charset.h"

// The terminal character sets that the fuzzers try, chosen by an input's
// first byte.
inline constexpr std::array<const char*, 3> terminal_codesets = {"UTF-8", "KOI8-R", "CP1251"};

inline std::size_t terminal_set_index(std::uint8_t choice) {
  return choice % terminal_codesets.size();
}

inline console::posix::Charset& terminal_set(std::uint8_t choice) {
  static const auto sets = [] {
    std::array<std::unique_ptr<console::posix::Charset>, terminal_codesets.size()> made;
    for (std::size_t i = 0; i < made.size(); ++i) {
      made[i] = std::make_unique<console::posix::Charset>(terminal_codesets[i]);
    }
    return made;
  }();
  return *sets[terminal_set_index(choice)];
}
