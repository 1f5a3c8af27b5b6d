#include "text/shortest_number.hpp"

#include <fmt/compile.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "text/number_grammar.hpp"

namespace varlock {

namespace {

// The shortest digits of a value that read back as it, as {fmt} writes its
// magnitude in fixed point ("1250", "0.004") or exponent form ("5e-324",
// "1.25e+20"): `count` digits from the first that is not zero to the last,
// the first at the power of ten `exponent`. 1250 is 3 digits at 3.
struct ShortestDigits {
  bool negative = false;
  char text[32];  // the first `size` hold it
  int size = 0;
  bool exponent_form = false;
  int first = 0;  // where in `text` the digits begin
  int count = 0;
  int exponent = 0;
};

// {fmt}'s text alone, its digits not yet found.
ShortestDigits WrittenShortest(double value) {
  ShortestDigits shortest;
  shortest.negative = std::signbit(value);
  const char* const end = fmt::format_to(shortest.text, FMT_COMPILE("{}"), std::fabs(value));
  shortest.size = static_cast<int>(end - shortest.text);
  // "e+05", "e-324": the exponent ends the text.
  shortest.exponent_form = shortest.size >= 5 && (end[-4] == 'e' || end[-5] == 'e');
  return shortest;
}

void FindDigits(ShortestDigits& shortest) {
  const char* const text = shortest.text;
  const char* const end = text + shortest.size;
  if (text[0] == '0' && shortest.size == 1) {
    shortest.count = 1;
    return;
  }
  const auto find = [](const char* from, const char* to, char ch) {
    while (from != to && *from != ch) ++from;
    return from;
  };
  const char* const e = find(text, end, 'e');
  const char* const point = find(text, e, '.');
  const char* first = text;  // past the zeros of "0.004"
  while (*first == '0' || *first == '.') ++first;
  const char* last = e - 1;  // before the zeros of "1250"
  while (*last == '0') --last;
  shortest.first = static_cast<int>(first - text);
  shortest.count = static_cast<int>(last - first) + (point > first && point < last ? 0 : 1);
  shortest.exponent =
      first > point ? static_cast<int>(point - first) : static_cast<int>(point - text) - 1;
  if (e != end) {
    int power = 0;
    for (const char* p = e + 2; p != end; ++p) power = power * 10 + (*p - '0');
    shortest.exponent += e[1] == '-' ? -power : power;
  }
}

ShortestDigits DigitsOf(double value) {
  ShortestDigits shortest = WrittenShortest(value);
  FindDigits(shortest);
  return shortest;
}

// The digits themselves, without the point that {fmt} may have put among them.
void CopyDigits(const ShortestDigits& shortest, char* digits) {
  const char* p = shortest.text + shortest.first;
  for (int copied = 0; copied < shortest.count; ++p) {
    if (*p != '.') digits[copied++] = *p;
  }
}

// Whole numbers of up to this many digits are below 2^53, so held exactly.
constexpr int kExactWholeDigits = 15;

void AppendExponentForm(std::string& out, const ShortestDigits& shortest) {
  char digits[20];
  CopyDigits(shortest, digits);
  if (shortest.negative) out += '-';
  out += digits[0];
  if (shortest.count > 1) {
    out += '.';
    out.append(digits + 1, static_cast<std::size_t>(shortest.count - 1));
  }
  const int power = shortest.exponent;
  out += power < 0 ? "e-" : "e+";
  const int magnitude = power < 0 ? -power : power;  // at most 324
  if (magnitude >= 100) out += static_cast<char>('0' + magnitude / 100);
  out += static_cast<char>('0' + magnitude / 10 % 10);
  out += static_cast<char>('0' + magnitude % 10);
}

void AppendFixedForm(std::string& out, const ShortestDigits& shortest, double value) {
  char digits[20];
  CopyDigits(shortest, digits);
  if (shortest.negative) out += '-';
  const int count = shortest.count;
  const int exponent = shortest.exponent;
  if (exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out.append(digits, static_cast<std::size_t>(count));
  } else if (exponent + 1 >= count) {
    // A whole number in fixed point is written exactly, as the C++ library
    // writes it: 2^60 is 1152921504606846976, not its shortest digits and zeros.
    const double magnitude = std::fabs(value);
    if (exponent < kExactWholeDigits) {
      // Below 2^53 a whole number is exactly its shortest digits and zeros.
      out.append(digits, static_cast<std::size_t>(count));
      out.append(static_cast<std::size_t>(exponent + 1 - count), '0');
    } else if (magnitude < 1e18) {
      fmt::format_to(std::back_inserter(out), "{}", static_cast<std::uint64_t>(magnitude));
    } else {
      fmt::format_to(std::back_inserter(out), "{:.0f}", magnitude);
    }
  } else {
    out.append(digits, static_cast<std::size_t>(exponent) + 1);
    out += '.';
    out.append(digits + exponent + 1, static_cast<std::size_t>(count - exponent - 1));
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

// Whether {fmt}'s text is already the form of fewer characters, told from
// its ends alone. Below 10^15 its exponent form (10^-5 and less) is always the
// shorter, and so is its fixed point unless zeros that only place the digits
// ("0.0001", "100000") make the exponent form shorter. From 10^15 whole
// numbers are written exactly, so that is decided in full.
bool TextIsShortestForm(const ShortestDigits& shortest, double value) {
  if (std::fabs(value) >= 1e15) return false;
  const int size = shortest.size;
  const char* const text = shortest.text;
  if (size <= 5 || shortest.exponent_form) return true;  // "1e+05" is five
  return text[0] != '0' && text[size - 1] != '0';
}

}  // namespace

void AppendShortest(std::string& out, double value) {
  if (!std::isfinite(value)) return;
  // The fewer characters of fixed point and exponent form, fixed point on a tie.
  ShortestDigits shortest = WrittenShortest(value);
  if (TextIsShortestForm(shortest, value)) {
    if (shortest.negative) out += '-';
    out.append(shortest.text, static_cast<std::size_t>(shortest.size));
    return;
  }
  FindDigits(shortest);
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
