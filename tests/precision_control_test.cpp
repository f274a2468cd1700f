// The x87 arithmetic rounds through 64 bits whatever precision control it is
// called with (a Windows process starts with 53), and leaves the control word
// as it found it.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "complex/complex.h"
#include "complex/x87/control_word.h"
#include "result_parts.h"

namespace {

// The callers' control words, written out rather than made with the code under
// test: every exception masked, rounding to nearest, and the precision control
// at 24, 53 and 64 bits.
struct Caller {
  const char* name;
  x87::ControlWord control_word;
};
void PrintTo(const Caller& caller, std::ostream* out) { *out << caller.name; }

constexpr Caller kSingle{"Single", 0x007F};
constexpr Caller kDouble{"Double", 0x027F};
constexpr Caller kExtended{"Extended", 0x037F};

class UnderPrecisionControl : public testing::TestWithParam<Caller> {
 protected:
  void SetUp() override { saved_ = x87::control_word(); }
  void TearDown() override { x87::set_control_word(saved_); }

  x87::ControlWord saved_ = 0;
};

TEST_P(UnderPrecisionControl, TheProductStillRoundsThrough64Bits) {
  // (1 + 2^-12)(1 + 3 * 2^-12) = 1 + 2^-10 + 2^-23 + 2^-24 lies halfway between
  // two floats, and the other partial product, 2^-60, takes it just below.
  // 64 bits keep that and give the lower float; 53 or 24 bits lose it, and
  // ties to even then give the upper one.
  const Complex a = Complex{1 + 0x1p-12f, 0x1p-30f}, b = Complex{1 + 0x3p-12f, 0x1p-30f};
  const x87::ControlWord caller = GetParam().control_word;
  x87::set_control_word(caller);
  const Complex product = a * b;
  const x87::ControlWord after = x87::control_word();
  x87::set_control_word(saved_);

  EXPECT_TRUE(same_result("", '*', a, b, product, {1 + 0x1p-10f + 0x1p-23f, 0x1p-29f + 0x1p-40f}));
  EXPECT_EQ(after, caller);
}

INSTANTIATE_TEST_SUITE_P(Precisions, UnderPrecisionControl,
                         testing::Values(kSingle, kDouble, kExtended),
                         [](const testing::TestParamInfo<Caller>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
