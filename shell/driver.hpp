// The top of the program: the design cycle and the command loop.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "console/console.hpp"
#include "model/design_parameters.hpp"
#include "model/design_results.hpp"

namespace varlock {

// Sees each evaluated design and its results once the results panel and the
// command prompt show them: tests and fuzzers check the screen against them.
using EvaluationObserver = std::function<void(const DesignParameters&, const DesignResults&)>;

// How the program ended: its exit status (0 after Quit, 1 when the keys ran
// out or an unexpected error), a message for stderr once the terminal is
// handed back (may be empty), and the design on the screen at the end.
struct ProgramOutcome {
  int status = 1;
  std::string message;
  std::optional<DesignParameters> design;  // the design that Quit left, if any
};

// Runs the program on `console` until it ends: from the title page, or,
// given a whole design, on the design screen with that design evaluated, at
// the command prompt.
ProgramOutcome RunVarlock(Console& console, const std::optional<DesignParameters>& start = {},
                          const EvaluationObserver& observer = {});

}  // namespace varlock
