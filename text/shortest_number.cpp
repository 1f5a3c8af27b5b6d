#include "text/shortest_number.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "text/number_grammar.hpp"

namespace varlock {

namespace {

// The shortest digits of a value that read back as it, and the power of ten
// of the first: 1250 is "125" at 3, 0.004 is "4" at -3.
struct ShortestDigits {
  bool negative = false;
  char digits[20];  // the first `count` hold them
  int count = 0;
  int exponent = 0;
};

ShortestDigits DigitsOf(double value) {
  ShortestDigits shortest;
  shortest.negative = std::signbit(value);
  if (value == 0) {
    shortest.digits[shortest.count++] = '0';
    return shortest;
  }
  // The shortest digits that read back as the value, straight from {fmt}'s
  // Dragonbox, which its own shortest output is written from.
  const auto decimal = fmt::detail::dragonbox::to_decimal(std::fabs(value));
  std::uint64_t significand = decimal.significand;
  int exponent = decimal.exponent;
  while (significand % 10 == 0) {  // Dragonbox leaves none, but that is its business
    significand /= 10;
    ++exponent;
  }
  shortest.count = fmt::detail::count_digits(significand);
  fmt::detail::format_decimal(shortest.digits, significand, shortest.count);
  shortest.exponent = exponent + shortest.count - 1;
  return shortest;
}

// Whole numbers of up to this many digits are below 2^53, so held exactly.
constexpr int kExactWholeDigits = 15;

void AppendExponentForm(std::string& out, const ShortestDigits& shortest) {
  if (shortest.negative) out += '-';
  out += shortest.digits[0];
  if (shortest.count > 1) {
    out += '.';
    out.append(shortest.digits + 1, static_cast<std::size_t>(shortest.count - 1));
  }
  const int power = shortest.exponent;
  out += power < 0 ? "e-" : "e+";
  const int magnitude = power < 0 ? -power : power;  // at most 324
  if (magnitude >= 100) out += static_cast<char>('0' + magnitude / 100);
  out += static_cast<char>('0' + magnitude / 10 % 10);
  out += static_cast<char>('0' + magnitude % 10);
}

void AppendFixedForm(std::string& out, const ShortestDigits& shortest, double value) {
  if (shortest.negative) out += '-';
  const int count = shortest.count;
  const int exponent = shortest.exponent;
  if (exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out.append(shortest.digits, static_cast<std::size_t>(count));
  } else if (exponent + 1 >= count) {
    // A whole number in fixed point is written exactly, as the C++ library
    // writes it: 2^60 is 1152921504606846976, not its shortest digits and zeros.
    const double magnitude = std::fabs(value);
    if (exponent < kExactWholeDigits) {
      // Below 2^53 a whole number is exactly its shortest digits and zeros.
      out.append(shortest.digits, static_cast<std::size_t>(count));
      out.append(static_cast<std::size_t>(exponent + 1 - count), '0');
    } else if (magnitude < 1e18) {
      fmt::format_to(std::back_inserter(out), "{}", static_cast<std::uint64_t>(magnitude));
    } else {
      fmt::format_to(std::back_inserter(out), "{:.0f}", magnitude);
    }
  } else {
    out.append(shortest.digits, static_cast<std::size_t>(exponent) + 1);
    out += '.';
    out.append(shortest.digits + exponent + 1, static_cast<std::size_t>(count - exponent - 1));
  }
}

int FixedLength(const ShortestDigits& shortest) {
  const int count = shortest.count;
  const int exponent = shortest.exponent;
  int length = shortest.negative ? 1 : 0;
  if (exponent < 0) return length + 1 - exponent + count;
  if (exponent + 1 >= count) return length + exponent + 1;
  return length + count + 1;
}

int ExponentLength(const ShortestDigits& shortest) {
  const int magnitude = shortest.exponent < 0 ? -shortest.exponent : shortest.exponent;
  return (shortest.negative ? 1 : 0) + shortest.count + (shortest.count > 1 ? 1 : 0) + 2 +
         (magnitude >= 100 ? 3 : 2);
}

}  // namespace

void AppendShortest(std::string& out, double value) {
  if (!std::isfinite(value)) return;
  // The fewer characters of fixed point and exponent form, fixed point on a tie.
  const ShortestDigits shortest = DigitsOf(value);
  if (ExponentLength(shortest) < FixedLength(shortest)) {
    AppendExponentForm(out, shortest);
  } else {
    AppendFixedForm(out, shortest, value);
  }
}

std::string ShortestText(double value) {
  std::string text;
  AppendShortest(text, value);
  return text;
}

std::size_t ShortestLength(double value) {
  if (!std::isfinite(value)) return 0;
  const ShortestDigits shortest = DigitsOf(value);
  return static_cast<std::size_t>(std::min(ExponentLength(shortest), FixedLength(shortest)));
}

std::string ShortestFixedText(double value) {
  std::string text;
  if (std::isfinite(value)) AppendFixedForm(text, DigitsOf(value), value);
  return text;
}

std::string ShortestExponentText(double value) {
  std::string text;
  if (std::isfinite(value)) AppendExponentForm(text, DigitsOf(value));
  return text;
}

std::string ExponentText(double value, int decimals) {
  return fmt::format("{:.{}e}", value, decimals < 0 ? 0 : decimals);
}

std::string SignificantText(double value, int digits) {
  return fmt::format("{:.{}g}", value, digits < 1 ? 1 : digits);
}

double RoundedToSignificant(double value, int digits) {
  if (!std::isfinite(value)) return value;
  const ParsedNumber rounded = ParseNumber(SignificantText(value, digits));
  return rounded.status == NumberStatus::Valid ? rounded.value : value;
}

}  // namespace varlock
