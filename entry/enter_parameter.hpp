// The entry of one design value: its prompt on the prompt line, the typed
// number (or, for the soil type, one key), its echo in the input panel and
// its lower limit.
#pragma once

#include <array>
#include <string_view>

#include "console/console.hpp"
#include "model/design_parameters.hpp"
#include "entry/number_reader.hpp"

namespace varlock {

enum class LimitTime { None, BeforeEcho, AfterEcho };

struct EntryLayout {
  char letter;
  double DesignParameters::*field;  // null for the soil type
  std::string_view prompt;
  int column;  // of the echo in the input panel
  int row;
  int decimals;
  double limit;  // lower limit, when `when` is not None
  LimitTime when;
};

// In the order in which a new design asks for them.
extern const std::array<EntryLayout, 14> kEntries;

inline constexpr std::string_view kEntryOrder = "THVJUNLDBSCWFP";

// Runs the entry of `letter` (one of kEntryOrder) and returns once the value
// is stored and shown. A run that is not a valid number is never stored: a
// message on the warning row says so and the same prompt asks again.
void EnterParameter(Console& console, DesignParameters& design, NumberReader& reader, char letter);

}  // namespace varlock
