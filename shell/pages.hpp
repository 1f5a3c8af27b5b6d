// The title page and the four notes pages shown before each design.
#pragma once

#include <string>

#include "console/console.hpp"

namespace varlock {

// Clears the whole screen light grey on black and ends the program with
// status 0; never returns.
[[noreturn]] void Quit(Console& console);

// Draws the title page and waits for E (return), R (the notes, then return)
// or Q (Quit). A `notice` is shown first on the prompt line (ShowNotice).
void ShowTitlePage(Console& console, std::string& notice);
void ShowTitlePage(Console& console);

// The four notes pages in order; returns after E on the last, Q quits.
void ShowNotes(Console& console);

}  // namespace varlock
