// The conversions of text/ give, digit for digit, what the C++ library of a
// native build gives, over doubles of every kind: the program's own backend
// is then the same in a build whose library lacks these conversions.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "text/fixed_point.hpp"
#include "text/number_grammar.hpp"
#include "text/shortest_number.hpp"

namespace varlock {
namespace {

constexpr int kDraws = 200'000;

// Doubles of every bit pattern, and doubles of the sizes a design holds,
// with short decimal forms among them.
class Doubles {
 public:
  explicit Doubles(std::uint64_t seed) : random_(seed) {}

  double AnyBits() {
    double value = 0;
    do {
      const std::uint64_t bits = random_();
      std::memcpy(&value, &bits, sizeof value);
    } while (!std::isfinite(value));
    return value;
  }

  double Typical() {
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> power(-12, 12);
    const double value = mantissa(random_) * std::pow(10.0, power(random_));
    if (random_() % 4 == 0) return RoundedTo(value, static_cast<int>(random_() % 6) + 1);
    return value;
  }

  double Next() { return random_() % 2 == 0 ? AnyBits() : Typical(); }

  std::uint64_t Below(std::uint64_t n) { return random_() % n; }

 private:
  static double RoundedTo(double value, int digits) {
    char text[40];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    return std::strtod(text, nullptr);
  }

  std::mt19937_64 random_;
};

std::string LibraryShortest(double value) {
  char text[40];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string LibraryText(double value, std::chars_format format, int precision) {
  char text[400];
  return std::string(text, std::to_chars(text, text + sizeof text, value, format, precision).ptr);
}

TEST(NumberBackendTest, ShortestFormIsTheLibrarysAndReadsBackExactly) {
  Doubles doubles(1);
  for (int draw = 0; draw < kDraws; ++draw) {
    const double value = doubles.Next();
    const std::string expected = LibraryShortest(value);
    ASSERT_EQ(ShortestText(value), expected);
    ASSERT_EQ(ShortestLength(value), expected.size()) << expected;
    const ParsedNumber back = ParseNumber(expected);
    ASSERT_EQ(back.status, NumberStatus::Valid) << expected;
    ASSERT_EQ(std::memcmp(&back.value, &value, sizeof value), 0) << expected;
  }
}

TEST(NumberBackendTest, FixedPointIsTheLibrarysExactRounding) {
  Doubles doubles(2);
  for (int draw = 0; draw < kDraws; ++draw) {
    const double value = draw % 8 == 0 ? doubles.AnyBits() : doubles.Typical();
    const int decimals = static_cast<int>(doubles.Below(21));
    std::string expected = LibraryText(value, std::chars_format::fixed, decimals);
    if (expected.find_first_not_of("-0.") == std::string::npos && expected[0] == '-') {
      expected.erase(0, 1);  // no minus sign on a zero
    }
    ASSERT_EQ(FormatFixed(value, 0, decimals), expected) << LibraryShortest(value);
  }
}

TEST(NumberBackendTest, ExponentAndSignificantFormsAreTheLibrarys) {
  Doubles doubles(3);
  for (int draw = 0; draw < kDraws; ++draw) {
    const double value = doubles.Next();
    const int digits = 1 + static_cast<int>(doubles.Below(17));
    ASSERT_EQ(SignificantText(value, digits),
              LibraryText(value, std::chars_format::general, digits));
    const double rounded = RoundedToSignificant(value, digits);
    const std::string text = LibraryText(value, std::chars_format::general, digits);
    double expected = value;  // kept where the rounded value is beyond the doubles
    std::from_chars(text.data(), text.data() + text.size(), expected);
    ASSERT_EQ(rounded, expected) << text;

    const int room = static_cast<int>(doubles.Below(16));
    std::string printed;
    for (int precision = 6; precision >= 0; --precision) {
      char buffer[40];
      std::snprintf(buffer, sizeof buffer, "%.*e", precision, value);
      printed = buffer;
      if (static_cast<int>(printed.size()) <= room) break;
    }
    ASSERT_EQ(FormatExponent(value, room), printed);
  }
}

TEST(NumberBackendTest, ReadingIsTheLibrarysCorrectRounding) {
  // Digit runs longer than a double holds, with exponents near the ends of
  // the range: where a reader that rounds twice goes wrong.
  Doubles doubles(4);
  for (int draw = 0; draw < kDraws; ++draw) {
    std::string run = doubles.Below(4) == 0 ? "-" : "";
    const std::size_t digits = 1 + doubles.Below(30);
    for (std::size_t i = 0; i < digits; ++i) run += static_cast<char>('0' + doubles.Below(10));
    if (doubles.Below(2) == 0) run.insert(run.size() - doubles.Below(digits), ".");
    if (doubles.Below(2) == 0) {
      run += "e" + std::to_string(static_cast<int>(doubles.Below(700)) - 350);
    }
    double expected = 0;
    const std::size_t sign = run[0] == '-' ? 1 : 0;
    const auto [end, error] = std::from_chars(run.data() + sign, run.data() + run.size(), expected);
    ASSERT_EQ(end, run.data() + run.size()) << run;
    if (sign) expected = -expected;
    const ParsedNumber number = ParseNumber(run);
    if (error == std::errc::result_out_of_range) {
      // Beyond the doubles: refused when too large, zero when too small.
      ASSERT_TRUE(number.status == NumberStatus::TooLarge ||
                  (number.status == NumberStatus::Valid && number.value == 0))
          << run;
      continue;
    }
    ASSERT_EQ(number.status, NumberStatus::Valid) << run;
    ASSERT_EQ(number.value, expected) << run;
  }
}

}  // namespace
}  // namespace varlock
