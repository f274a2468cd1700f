#pragma once

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

// The results that the native build's MPFR test expects of every build, one
// line per pair of operands z1 and z2: the bits of z1's and z2's parts, then of
// z1+z2, z1-z2 and z1*z2 (real part first), each as eight hex digits. Text,
// so that every byte order reads the same bits; the last line, "end N", says
// how many pairs there are, so that a file cut short is not taken as whole.
struct ExpectedResult {
  std::uint32_t operands[4];
  std::uint32_t results[6];
};

inline std::string line_of(const ExpectedResult& record) {
  std::string line;
  const auto add = [&line](std::uint32_t bits, const char* separator) {
    char word[9];
    std::snprintf(word, sizeof word, "%08lx", static_cast<unsigned long>(bits));
    line += separator;
    line += word;
  };
  for (int i = 0; i < 4; ++i) add(record.operands[i], i == 0 ? "" : " ");
  for (int i = 0; i < 6; ++i) add(record.results[i], i == 0 ? "  " : " ");
  return line;
}

inline std::optional<ExpectedResult> record_of(std::string_view line) {
  ExpectedResult record;
  const char* next = line.data();
  const char* const end = line.data() + line.size();
  const auto field = [&](std::uint32_t& bits) {
    while (next != end && *next == ' ') ++next;
    const auto [after, error] = std::from_chars(next, end, bits, 16);
    const bool whole = error == std::errc() && after - next == 8;
    next = after;
    return whole;
  };
  for (std::uint32_t& bits : record.operands) {
    if (!field(bits)) return std::nullopt;
  }
  for (std::uint32_t& bits : record.results) {
    if (!field(bits)) return std::nullopt;
  }
  if (next != end) return std::nullopt;
  return record;
}
