// Arbitrary bytes as a typed run: ParseNumber accepts exactly the runs of
// the grammar, with exactly the value they mean, and refuses the rest.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/console.hpp"
#include "fuzz/checks/reference.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A typed line holds at most 255 characters of at most four bytes each.
  if (size > 4 * varlock::Console::kMaxLineLength) return 0;
  varlock::checks::CheckParseNumber(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
