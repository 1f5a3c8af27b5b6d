// A command line that must be refused, and the one line it must be refused
// with; "{dir}" in either stands for the test's own folder.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace varlock::testing {

struct BadArguments {
  std::vector<std::string> arguments;
  std::string message;
};

inline void PrintTo(const BadArguments& c, std::ostream* os) {
  for (const std::string& argument : c.arguments) *os << argument << ' ';
}

inline std::string InFolder(std::string text, const std::string& folder) {
  for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;) text.replace(at, 5, folder);
  return text;
}

}  // namespace varlock::testing
