#include "fuzz/checks/check.hpp"

#include <cstdio>
#include <cstdlib>

namespace varlock::checks {

void Fail(std::string_view property, std::string_view detail) {
  std::fprintf(stderr, "\nBROKEN: %.*s\n", static_cast<int>(property.size()), property.data());
  if (!detail.empty()) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(detail.size()), detail.data());
  }
  std::abort();
}

}  // namespace varlock::checks
