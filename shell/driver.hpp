// The top of the program: the design cycle and the command loop.
#pragma once

#include "console/console.hpp"

namespace varlock {

// Clears the whole screen light grey on black and ends the program with
// status 0; never returns.
[[noreturn]] void Quit(Console& console);

// Runs designs one after another from the title page; leaves only by
// ProgramEnd, thrown when the program ends.
[[noreturn]] void RunDesignCycle(Console& console);

// Runs the program on `console` from the title page until it ends; returns
// the exit status (0 after Quit, 1 when the keys run out).
int RunVarlock(Console& console);

}  // namespace varlock
