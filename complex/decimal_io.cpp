#include "complex/decimal_io.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <streambuf>

namespace {

using Traits = std::istream::traits_type;

// The characters of the input one at a time, as the standard extraction takes
// them: the current one is only looked at, and a step takes it and looks at
// the next. A terminal is never asked for a character past the number's end.
class Cursor {
 public:
  explicit Cursor(std::streambuf& buffer) : buffer_(buffer), current_(buffer.sgetc()) {}

  bool at_end() const { return Traits::eq_int_type(current_, Traits::eof()); }
  bool is(char c) const { return !at_end() && Traits::to_char_type(current_) == c; }
  bool at_sign() const { return is('+') || is('-'); }
  bool at_exponent_marker() const { return is('e') || is('E'); }
  bool at_digit() const {
    if (at_end()) return false;
    const char c = Traits::to_char_type(current_);
    return c >= '0' && c <= '9';
  }
  char current() const { return Traits::to_char_type(current_); }
  void step() { current_ = buffer_.snextc(); }

 private:
  std::streambuf& buffer_;
  Traits::int_type current_;
};

// Every value halfway between two neighbouring floats, where the rounding
// turns, has at most 113 significant decimal digits (those between the
// largest subnormals have the most). So the first 120 digits of a number,
// with one nonzero digit put after them when any digit dropped after them is
// nonzero, round to the same float as all of its digits.
constexpr std::size_t kKeptDigits = 120;
// An exponent is counted up to here and no further, so that it cannot
// overflow. Eighteen digits reach it (1e100000000000000000), and the number
// is then zero or out of range as it would be uncapped: only as many zeros
// after the point, 10^17 of them, a hundred petabytes typed, could bring such
// a power back into the range, where the cap would change the value.
constexpr long long kExponentCap = 100'000'000'000'000'000;
// A value of at most kKeptDigits + 1 digits times ten to beyond this power is
// zero or out of range whatever the power is, so the converter gets no more.
constexpr long long kPowerBound = 100'000;

// A decimal number as its significant digits D and a power of ten: D x 10^power.
class Decimal {
 public:
  void set_negative() { negative_ = true; }

  void add_digit(char digit, bool in_fraction) {
    if (in_fraction) --power_;
    if (count_ == 0 && digit == '0') return;  // a leading zero
    if (count_ < kKeptDigits) {
      digits_[count_++] = digit;
      return;
    }
    ++power_;
    dropped_nonzero_ = dropped_nonzero_ || digit != '0';
  }

  void add_exponent_digit(char digit) {
    exponent_ = std::min(exponent_ * 10 + (digit - '0'), kExponentCap);
  }
  void set_exponent_negative() { exponent_negative_ = true; }

  // The nearest float, or false beyond the single-precision range. The C
  // library converts a text without a decimal point, which no locale reads
  // differently: the digits, "e" and the power of ten.
  bool to_float(float& result) const {
    if (count_ == 0) {
      result = negative_ ? -0.0f : 0.0f;
      return true;
    }
    std::array<char, kKeptDigits + 16> text;
    char* end = text.data();
    if (negative_) *end++ = '-';
    end = std::copy_n(digits_.data(), count_, end);
    long long power = power_ + (exponent_negative_ ? -exponent_ : exponent_);
    if (dropped_nonzero_) {
      *end++ = '1';
      --power;
    }
    *end++ = 'e';
    end = std::to_chars(end, text.data() + text.size() - 1,
                        std::clamp(power, -kPowerBound, kPowerBound))
              .ptr;
    *end = '\0';
    const float value = std::strtof(text.data(), nullptr);
    if (std::isinf(value)) return false;
    result = value;
    return true;
  }

 private:
  bool negative_ = false;
  std::array<char, kKeptDigits> digits_;
  std::size_t count_ = 0;
  bool dropped_nonzero_ = false;
  long long power_ = 0;
  long long exponent_ = 0;
  bool exponent_negative_ = false;
};

// Takes the longest text that can begin a number, as the standard extraction
// does: a sign, digits, a point, digits, then "e" or "E" (after a digit
// only), a sign and digits. Whether it is a whole number is said after.
class Scanner {
 public:
  explicit Scanner(std::streambuf& buffer) : at_(buffer) {}

  // True when the text taken is a number.
  bool scan() {
    if (at_.at_sign()) take_sign([this] { number_.set_negative(); });
    take_digits(false);
    if (at_.is('.')) {
      at_.step();
      take_digits(true);
    }
    if (!has_digits_ || !at_.at_exponent_marker()) return has_digits_;
    at_.step();
    if (at_.at_sign()) take_sign([this] { number_.set_exponent_negative(); });
    bool has_exponent_digits = false;
    for (; at_.at_digit(); at_.step()) {
      number_.add_exponent_digit(at_.current());
      has_exponent_digits = true;
    }
    return has_exponent_digits;
  }

  bool at_end() const { return at_.at_end(); }
  const Decimal& number() const { return number_; }

 private:
  template <typename Negate>
  void take_sign(Negate negate) {
    if (at_.is('-')) negate();
    at_.step();
  }

  void take_digits(bool in_fraction) {
    for (; at_.at_digit(); at_.step()) {
      number_.add_digit(at_.current(), in_fraction);
      has_digits_ = true;
    }
  }

  Cursor at_;
  Decimal number_;
  bool has_digits_ = false;
};

}  // namespace

void read_decimal(std::istream& in, float& part) {
  const std::istream::sentry ready(in);
  if (!ready) return;
  Scanner scanner(*in.rdbuf());
  const bool read = scanner.scan() && scanner.number().to_float(part);
  std::ios_base::iostate state = std::ios_base::goodbit;
  if (!read) state |= std::ios_base::failbit;
  if (scanner.at_end()) state |= std::ios_base::eofbit;
  in.setstate(state);
}
