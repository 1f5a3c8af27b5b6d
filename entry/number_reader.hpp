// Numbers typed at the entry prompts: the grammar of a number, and the
// reader that takes one run of characters at a time from the typed lines,
// keeping the rest of a line for the entries that follow.
#pragma once

#include <string>
#include <string_view>

#include "console/console.hpp"

namespace varlock {

enum class NumberStatus { Valid, NotANumber, TooLarge };

struct ParsedNumber {
  NumberStatus status = NumberStatus::NotANumber;
  double value = 0;
};

// An optional sign, digits with an optional decimal point (either side may
// be empty, not both), then optionally E or e, an optional sign and digits.
// A number too small for a double reads as zero; one too large is refused.
ParsedNumber ParseNumber(std::string_view run);

class NumberReader {
 public:
  // The next run of characters between separators (blanks and control
  // characters), from what is pending or else from newly typed lines.
  std::string NextRun(Console& console);
  // Forgets the rest of the current line.
  void DiscardLine() { pending_.clear(); }
  std::string_view Pending() const { return pending_; }

 private:
  std::string pending_;
};

}  // namespace varlock
