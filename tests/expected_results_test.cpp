// This build's results against those the native build's MPFR test wrote
// (EXPECTED_RESULTS names its file): every part must have the same bits, on
// every target, whatever its long double, byte order or floating point unit.

#include "expected_results.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <fstream>
#include <string>

#include "complex/complex.h"

namespace {

const char* const kParts[] = {"z1+z2 real",      "z1+z2 imaginary", "z1-z2 real",
                              "z1-z2 imaginary", "z1*z2 real",      "z1*z2 imaginary"};

float from_bits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

// The number of parts whose bits differ from the record's, each reported
// with the line it came from.
int differences(const ExpectedResult& record, const std::string& where) {
  const Complex a = Complex{from_bits(record.operands[0]), from_bits(record.operands[1])};
  const Complex b = Complex{from_bits(record.operands[2]), from_bits(record.operands[3])};
  const Complex sum = a + b, difference = a - b, product = a * b;
  const float actual[] = {sum.re, sum.im, difference.re, difference.im, product.re, product.im};
  int count = 0;
  for (int part = 0; part < 6; ++part) {
    const auto bits = std::bit_cast<std::uint32_t>(actual[part]);
    if (bits == record.results[part]) continue;
    ++count;
    ADD_FAILURE() << where << ": " << kParts[part] << " part of (" << std::hexfloat << a.re << ", "
                  << a.im << ") and (" << b.re << ", " << b.im << ") is " << actual[part]
                  << " instead of " << from_bits(record.results[part]) << std::hex << " (bits "
                  << bits << " instead of " << record.results[part] << ")";
  }
  return count;
}

TEST(ExpectedResults, EveryPartHasTheBitsThatMpfrGave) {
  const char* path = std::getenv("EXPECTED_RESULTS");
  ASSERT_NE(path, nullptr) << "EXPECTED_RESULTS names no file";
  std::ifstream file(path);
  ASSERT_TRUE(file) << "cannot read " << path;
  int line_number = 0, records = 0, mismatches = 0;
  std::string line;
  while (std::getline(file, line) && line.rfind("end ", 0) != 0 && mismatches < 10) {
    const std::string where = std::string(path) + ":" + std::to_string(++line_number);
    const auto record = record_of(line);
    ASSERT_TRUE(record) << where << ": not a record: " << line;
    mismatches += differences(*record, where);
    ++records;
  }
  EXPECT_EQ(mismatches, 0);
  if (mismatches == 0) {
    EXPECT_EQ(line, "end " + std::to_string(records)) << path << " is cut short";
  }
}

}  // namespace
