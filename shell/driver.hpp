// The top of the program: the design cycle and the command loop.
#pragma once

#include <functional>

#include "console/console.hpp"
#include "model/design_parameters.hpp"
#include "model/design_results.hpp"

namespace varlock {

// Clears the whole screen light grey on black and ends the program with
// status 0; never returns.
[[noreturn]] void Quit(Console& console);

// Sees each evaluated design and its results once the results panel and the
// command prompt show them: tests and fuzzers check the screen against them.
using EvaluationObserver = std::function<void(const DesignParameters&, const DesignResults&)>;

// Runs designs one after another from the title page; leaves only by
// ProgramEnd, thrown when the program ends.
[[noreturn]] void RunDesignCycle(Console& console, const EvaluationObserver& observer = {});

// Runs the program on `console` from the title page until it ends; returns
// the exit status (0 after Quit, 1 when the keys run out).
int RunVarlock(Console& console, const EvaluationObserver& observer = {});

}  // namespace varlock
