// A broken property ends the process at once with a message on stderr, so
// that libFuzzer, ctest and the soak all report it as a finding.
#pragma once

#include <string_view>
#include <vector>

namespace varlock::checks {

[[noreturn]] void Fail(std::string_view property, std::string_view detail = {});

inline void Check(bool holds, std::string_view property) {
  if (!holds) Fail(property);
}

// The parts of `text` between each `separator`, the last after the last.
inline std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

}  // namespace varlock::checks
