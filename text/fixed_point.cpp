#include "text/fixed_point.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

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
    // Exact decimal expansion, rounded half to even as printf rounds.
    digits = fmt::format("{:.{}f}", value, decimals);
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
    text = fmt::format("{:.{}e}", value, precision);
    if (static_cast<int>(text.size()) <= room) break;
  }
  return text;
}

}  // namespace varlock
