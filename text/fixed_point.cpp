#include "text/fixed_point.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace varlock {

namespace {

constexpr int kWidestText = 80;  // one screen row

}  // namespace

std::string FormatFixed(double value, int width, int decimals) {
  width = std::clamp(width, 0, kWidestText);
  decimals = std::clamp(decimals, 0, 20);
  std::string digits;
  if (!std::isfinite(value)) {
    digits.assign(1, '-');
  } else {
    // The largest double has 309 digits before the point; at most 20 after.
    char buffer[1 + 309 + 1 + 20];  // sign, digits, point, decimals
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    digits.assign(buffer, error == std::errc() ? end : buffer);
    // -0.04 to one decimal is a zero, not a negative number.
    if (digits.front() == '-' && digits.find_first_not_of("-0.") == std::string::npos) {
      digits.erase(0, 1);
    }
  }
  if (static_cast<int>(digits.size()) < width) {
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
  }
  return digits;
}

std::string FormatExponent(double value, int room) {
  std::string text;
  for (int precision = 6; precision >= 0; --precision) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*e", precision, value);
    text = buffer;
    if (static_cast<int>(text.size()) <= room) break;
  }
  return text;
}

}  // namespace varlock
