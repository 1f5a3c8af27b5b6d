// A matcher for values that the worked examples give to a certain number of
// digits: the value must round to the digits as written.
#pragma once

#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <string_view>

namespace varlock::testing {

// Half a unit in the last written digit of `written` ("0.3644", "7.930067e14").
inline double HalfLastDigit(std::string_view written) {
  const std::size_t exponent_at = written.find_first_of("eE");
  const std::string_view mantissa = written.substr(0, exponent_at);
  const std::size_t point = mantissa.find('.');
  const int decimals =
      point == std::string_view::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
  const int exponent = exponent_at == std::string_view::npos
                           ? 0
                           : std::stoi(std::string(written.substr(exponent_at + 1)));
  // The small allowance covers the binary representation of the written value.
  return 0.5 * std::pow(10.0, exponent - decimals) * (1 + 1e-9);
}

MATCHER_P(RoundsTo, written, "rounds to " + std::string(written)) {
  const double expected = std::stod(std::string(written));
  return std::fabs(arg - expected) <= HalfLastDigit(written);
}

}  // namespace varlock::testing
