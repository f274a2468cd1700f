#pragma once

#include <array>
#include <string_view>

#include "calculator/texts.h"
#include "complex/complex.h"

namespace calculator {

struct Stage {
  std::string_view heading;
  Complex (Complex::*operation)(Complex) const;
  std::string_view result_label;
};

// The stages of the run, in the order in which they run.
inline constexpr std::array<Stage, 3> kStages{{
    {texts::kSumHeading, &Complex::operator+, texts::kSumLabel},
    {texts::kDifferenceHeading, &Complex::operator-, texts::kDifferenceLabel},
    {texts::kProductHeading, &Complex::operator*, texts::kProductLabel},
}};

}  // namespace calculator
