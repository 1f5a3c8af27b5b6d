#include "text/shortest_number.hpp"

#include <charconv>
#include <cmath>

namespace varlock {

void AppendShortest(std::string& out, double value) {
  if (!std::isfinite(value)) return;
  // Written in place: rows of numbers are long, and a copy per number shows.
  constexpr std::size_t kLongest = 24;  // "-2.2250738585072014e-308"
  const std::size_t size = out.size();
  out.resize(size + kLongest);
  const auto result = std::to_chars(out.data() + size, out.data() + out.size(), value);
  out.resize(static_cast<std::size_t>(result.ptr - out.data()));
}

std::string ShortestText(double value) {
  std::string text;
  AppendShortest(text, value);
  return text;
}

double RoundedToSignificant(double value, int digits) {
  char buffer[40];
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
  double rounded = value;
  std::from_chars(buffer, written.ptr, rounded);
  return rounded;
}

}  // namespace varlock
