// What the command-line fuzzer checks of each output format, found by the
// format's name: every row of kOutputFormats has one, or the fuzzer stops
// at its start.
#pragma once

#include <span>
#include <string_view>

#include "cli/row_writer.hpp"

namespace varlock::checks {

struct OutputCheck {
  std::string_view format;  // as kOutputFormats names it
  // Ends the process when `text`, written for one design or many, breaks
  // a property of the format.
  void (*check)(std::string_view text, Designs designs);
};

extern const std::span<const OutputCheck> kOutputChecks;

// The check of `format`, or null when it has none.
const OutputCheck* FindOutputCheck(const OutputFormat& format);

}  // namespace varlock::checks
