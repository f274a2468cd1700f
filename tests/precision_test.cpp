// The operations against GNU MPFR: each result part must be the exact value
// rounded to a 64-bit significand and then once more to single precision.
// Given WRITE_EXPECTED_RESULTS, the test also writes MPFR's results for the
// first of its pairs to that file, which every other build then checks.

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "complex/complex.h"
#include "expected_results.h"
#include "operands.h"
#include "result_parts.h"
#include "rounding_cases.h"

namespace {

class Reference {
 public:
  Reference() {
    for (mpfr_t* exact : {&a_, &b_, &c_, &d_}) mpfr_init2(*exact, 24);
    for (mpfr_t* product : {&left_, &right_}) mpfr_init2(*product, 48);
    mpfr_init2(extended_, 64);
  }
  ~Reference() {
    for (mpfr_t* value : {&a_, &b_, &c_, &d_, &left_, &right_, &extended_}) mpfr_clear(*value);
  }

  float sum(float a, float b) {
    set(a, b);
    mpfr_add(extended_, a_, b_, MPFR_RNDN);
    return to_float();
  }
  float difference(float a, float b) {
    set(a, b);
    mpfr_sub(extended_, a_, b_, MPFR_RNDN);
    return to_float();
  }
  // a*b - c*d, or a*b + c*d: exact partial products, one extended rounding.
  float products(float a, float b, float c, float d, bool add) {
    set(a, b);
    mpfr_set_flt(c_, c, MPFR_RNDN);
    mpfr_set_flt(d_, d, MPFR_RNDN);
    mpfr_mul(left_, a_, b_, MPFR_RNDN);
    mpfr_mul(right_, c_, d_, MPFR_RNDN);
    if (add) {
      mpfr_add(extended_, left_, right_, MPFR_RNDN);
    } else {
      mpfr_sub(extended_, left_, right_, MPFR_RNDN);
    }
    return to_float();
  }

  // Whether the last result, rounded to 64 bits, lay exactly halfway between
  // two floats (of the normal range), where its second rounding ties.
  bool was_halfway() const { return mpfr_min_prec(extended_) == 25; }

 private:
  void set(float a, float b) {
    mpfr_set_flt(a_, a, MPFR_RNDN);
    mpfr_set_flt(b_, b, MPFR_RNDN);
  }
  // mpfr_get_flt rounds correctly into the subnormal range and to infinity.
  float to_float() { return mpfr_get_flt(extended_, MPFR_RNDN); }

  mpfr_t a_, b_, c_, d_, left_, right_, extended_;
};

// The file of expected results, if one is asked for.
class ExpectedResultsFile {
 public:
  ExpectedResultsFile() {
    const char* path = std::getenv("WRITE_EXPECTED_RESULTS");
    if (path == nullptr) return;
    file_.open(path);
    if (!file_) ADD_FAILURE() << "cannot write " << path;
  }
  ~ExpectedResultsFile() {
    if (file_.is_open()) file_ << "end " << written_ << '\n';
  }

  void write(Complex a, Complex b, const float (&expected)[6]) {
    if (!file_.is_open()) return;
    ExpectedResult record{{bits(a.re), bits(a.im), bits(b.re), bits(b.im)}, {}};
    for (int part = 0; part < 6; ++part) record.results[part] = bits(expected[part]);
    file_ << line_of(record) << '\n';
    ++written_;
  }

 private:
  std::ofstream file_;
  int written_ = 0;
};

TEST(Precision, EveryResultPartIsRoundedOnceFromTheExtendedResult) {
  constexpr int kPairs = 1'200'000;
  // Enough for every kind of draw many times over, and few enough for the
  // slowest emulated build to check in seconds.
  constexpr int kWritten = 200'000;
  Reference reference;
  ExpectedResultsFile file;
  Operands operands(20261221);
  int mismatches = 0;
  for (int i = 0; i < kPairs && mismatches < 10; ++i) {
    const auto [a, b] = operands.draw(i % Operands::kKinds);
    const Complex sum = a + b, difference = a - b, product = a * b;
    const float expected[] = {
        reference.sum(a.re, b.re),
        reference.sum(a.im, b.im),
        reference.difference(a.re, b.re),
        reference.difference(a.im, b.im),
        reference.products(a.re, b.re, a.im, b.im, false),
        reference.products(a.re, b.im, a.im, b.re, true),
    };
    if (i < kWritten) file.write(a, b, expected);
    const float actual[] = {sum.re, sum.im, difference.re, difference.im, product.re, product.im};
    for (int part = 0; part < 6; ++part) {
      const testing::AssertionResult same =
          same_bits(part_of(part, a, b), actual[part], expected[part]);
      if (!same) {
        ++mismatches;
        ADD_FAILURE() << same.message();
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// The draws must reach the results that a weaker rounding gets wrong, and
// those where rounding twice differs from rounding once.
TEST(Precision, TheDrawsReachSubnormalCancellingAndNearlyHalfwayResults) {
  Reference reference;
  Operands operands(20261221);
  int subnormal = 0, single_differs = 0, double_differs = 0, halfway = 0;
  for (int i = 0; i < 80'000; ++i) {
    const auto [a, b] = operands.draw(i % Operands::kKinds);
    const Complex product = a * b;
    reference.products(a.re, b.re, a.im, b.im, false);
    if (reference.was_halfway()) ++halfway;
    if (std::fpclassify(product.re) == FP_SUBNORMAL) ++subnormal;
    if (a.re * b.re - a.im * b.im != product.re) ++single_differs;
    const double re = static_cast<double>(a.re) * b.re - static_cast<double>(a.im) * b.im;
    const double im = static_cast<double>(a.re) * b.im + static_cast<double>(a.im) * b.re;
    if (static_cast<float>(re) != product.re || static_cast<float>(im) != product.im) {
      ++double_differs;
    }
  }
  EXPECT_GT(subnormal, 1000);
  EXPECT_GT(single_differs, 1000);
  EXPECT_GT(double_differs, 1000);
  EXPECT_GT(halfway, 1000);
}

// The results the constructed cases expect are MPFR's, not only worked out by hand.
TEST(Precision, TheConstructedRoundingCasesExpectWhatMpfrGives) {
  Reference reference;
  for (const Case& test : kRoundingCases) {
    const Complex a = test.a, b = test.b;
    float re, im;
    switch (test.operation) {
      case '+':
        re = reference.sum(a.re, b.re);
        im = reference.sum(a.im, b.im);
        break;
      case '-':
        re = reference.difference(a.re, b.re);
        im = reference.difference(a.im, b.im);
        break;
      default:
        re = reference.products(a.re, b.re, a.im, b.im, false);
        im = reference.products(a.re, b.im, a.im, b.re, true);
    }
    // MPFR's value first: where they differ, the case expects the wrong one.
    const std::string by_mpfr = std::string(test.name) + ", by MPFR: ";
    EXPECT_TRUE(same_result(by_mpfr, test.operation, a, b, {re, im}, test.expected));
  }
}

}  // namespace
