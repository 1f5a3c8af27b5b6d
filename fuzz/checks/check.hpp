// A broken property ends the process at once with a message on stderr, so
// that libFuzzer, ctest and the soak all report it as a finding.
#pragma once

#include <string_view>

namespace varlock::checks {

[[noreturn]] void Fail(std::string_view property, std::string_view detail = {});

inline void Check(bool holds, std::string_view property) {
  if (!holds) Fail(property);
}

}  // namespace varlock::checks
