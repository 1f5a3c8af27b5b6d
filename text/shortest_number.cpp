#include "text/shortest_number.hpp"

#include <charconv>
#include <cmath>

namespace varlock {

void AppendShortest(std::string& out, double value) {
  if (!std::isfinite(value)) return;
  char buffer[32];  // the longest shortest form is 24 characters
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

std::string ShortestText(double value) {
  std::string text;
  AppendShortest(text, value);
  return text;
}

}  // namespace varlock
