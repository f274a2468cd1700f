// This build's results against those the native build's MPFR test wrote
// (EXPECTED_RESULTS names its file): every part must have the same bits, on
// every target, whatever its long double, byte order or floating point unit.

#include "expected_results.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "complex/complex.h"

namespace {

const char* const kParts[] = {"z1+z2 real",      "z1+z2 imaginary", "z1-z2 real",
                              "z1-z2 imaginary", "z1*z2 real",      "z1*z2 imaginary"};

float from_bits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

// Each part whose bits differ from the record's, said with the line it came from.
void add_differences(const ExpectedResult& record, const std::string& where,
                     std::vector<std::string>& problems) {
  const Complex a = Complex{from_bits(record.operands[0]), from_bits(record.operands[1])};
  const Complex b = Complex{from_bits(record.operands[2]), from_bits(record.operands[3])};
  const Complex sum = a + b, difference = a - b, product = a * b;
  const float actual[] = {sum.re, sum.im, difference.re, difference.im, product.re, product.im};
  for (int part = 0; part < 6; ++part) {
    const auto bits = std::bit_cast<std::uint32_t>(actual[part]);
    if (bits == record.results[part]) continue;
    std::ostringstream problem;
    problem << where << ": " << kParts[part] << " part of (" << std::hexfloat << a.re << ", "
            << a.im << ") and (" << b.re << ", " << b.im << ") is " << actual[part]
            << " instead of " << from_bits(record.results[part]) << std::hex << " (bits " << bits
            << " instead of " << record.results[part] << ")";
    problems.push_back(problem.str());
  }
}

// What is wrong with a file of results for this build, at most ten things:
// records that do not read, parts that differ, and an end line that is missing,
// counts other than the records, or is not the last line.
std::vector<std::string> problems_in(std::istream& file, const std::string& name) {
  std::vector<std::string> problems;
  int line_number = 0, records = 0;
  std::string line;
  while (problems.size() < 10 && std::getline(file, line)) {
    const std::string where = name + ":" + std::to_string(++line_number);
    if (line.rfind("end ", 0) == 0) {
      if (records == 0 || line != "end " + std::to_string(records)) {
        problems.push_back(where + ": " + line + " after " + std::to_string(records) + " records");
      } else if (file.peek() != std::istream::traits_type::eof()) {
        problems.push_back(where + ": more follows the end line");
      }
      return problems;
    }
    if (const auto record = record_of(line)) {
      add_differences(*record, where, problems);
      ++records;
    } else {
      problems.push_back(where + ": not a record: " + line);
    }
  }
  if (problems.empty()) problems.push_back(name + " has no end line: it is cut short");
  return problems;
}

const char* results_path() {
  const char* path = std::getenv("EXPECTED_RESULTS");
  return path != nullptr ? path : "";
}

TEST(ExpectedResults, EveryPartHasTheBitsThatMpfrGave) {
  std::ifstream file(results_path());
  ASSERT_TRUE(file) << "cannot read the file that EXPECTED_RESULTS names: " << results_path();
  const std::vector<std::string> problems = problems_in(file, results_path());
  for (const std::string& problem : problems) ADD_FAILURE() << problem;
}

// The check itself, on copies of the file's first records, ended as a whole
// file is: the copy passes, and each corruption of it must fail.
class CorruptedResults : public testing::Test {
 protected:
  void SetUp() override {
    std::ifstream file(results_path());
    ASSERT_TRUE(file) << "cannot read " << results_path();
    std::string line;
    while (lines_.size() < kRecords && std::getline(file, line)) lines_.push_back(line);
    ASSERT_EQ(lines_.size(), kRecords) << results_path() << " is too short";
    lines_.push_back("end " + std::to_string(kRecords));
  }

  static std::vector<std::string> problems_in(const std::vector<std::string>& lines) {
    std::stringstream text;
    for (const std::string& line : lines) text << line << '\n';
    return ::problems_in(text, "copy");
  }

  // Where field `field` (0 to 9) of record `record` begins, in its line.
  std::size_t start_of(std::size_t record, int field) const {
    std::size_t at = lines_[record].find_first_not_of(' ');
    for (int i = 0; i < field; ++i) at = lines_[record].find_first_not_of(' ', at + 8);
    return at;
  }

  // The line with `length` characters from `at` on replaced by `text`.
  static std::string spliced(const std::string& line, std::size_t at, std::size_t length,
                             const std::string& text) {
    return line.substr(0, at) + text + line.substr(at + length);
  }

  static constexpr std::size_t kRecords = 50;
  std::vector<std::string> lines_;
};

TEST_F(CorruptedResults, TheCopyAsReadPasses) {
  for (const std::string& problem : problems_in(lines_)) ADD_FAILURE() << problem;
}

TEST_F(CorruptedResults, EachPartWithItsLowestBitFlippedFails) {
  for (int part = 0; part < 6; ++part) {
    std::vector<std::string> lines = lines_;
    const std::size_t record = 10 + part, at = start_of(record, 4 + part) + 7;
    const int digit = std::stoi(lines[record].substr(at, 1), nullptr, 16) ^ 1;
    lines[record] = spliced(lines[record], at, 1, std::string(1, "0123456789abcdef"[digit]));
    EXPECT_FALSE(problems_in(lines).empty()) << kParts[part] << ": " << lines[record];
  }
}

TEST_F(CorruptedResults, AProductPartThatIsTheSumsFails) {
  std::vector<std::string> lines = lines_;
  lines[20] = spliced(lines[20], start_of(20, 8), 8, lines[20].substr(start_of(20, 4), 8));
  EXPECT_FALSE(problems_in(lines).empty()) << lines[20];
}

TEST_F(CorruptedResults, AFileCutShortFails) {
  const std::vector<std::function<void(std::vector<std::string>&)>> cuts = {
      [](auto& lines) { lines.pop_back(); },
      [](auto& lines) { lines.erase(lines.end() - 2); },
      [](auto& lines) { lines.erase(lines.begin(), lines.end() - 1); },
      [](auto& lines) { lines.push_back(lines.front()); },
  };
  for (std::size_t cut = 0; cut < cuts.size(); ++cut) {
    std::vector<std::string> lines = lines_;
    cuts[cut](lines);
    EXPECT_FALSE(problems_in(lines).empty()) << "cut " << cut << ": " << lines.back();
  }
}

// A leading zero taken away or added keeps the value: only the width tells.
TEST_F(CorruptedResults, AFieldOfTheWrongWidthFails) {
  bool zero_found = false;
  for (std::size_t record = 0; record < kRecords && !zero_found; ++record) {
    for (int field = 0; field < 10 && !zero_found; ++field) {
      if (lines_[record][start_of(record, field)] != '0') continue;
      zero_found = true;
      std::vector<std::string> lines = lines_;
      lines[record] = spliced(lines[record], start_of(record, field), 1, "");
      EXPECT_FALSE(problems_in(lines).empty()) << lines[record];
    }
  }
  EXPECT_TRUE(zero_found) << "no field of the first records begins with 0";
  std::vector<std::string> lines = lines_;
  lines[30] = spliced(lines[30], start_of(30, 3), 0, "0");
  EXPECT_FALSE(problems_in(lines).empty()) << lines[30];
}

}  // namespace
