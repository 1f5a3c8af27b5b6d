// The screen in memory as the text an ANSI terminal is written, as the web
// page writes it into its widget: every cell in its colours, then the cursor
// where the program leaves it.
#pragma once

#include <string>

#include "console/screen.hpp"

namespace varlock {

// Escape sequences of the ANSI terminal: each row from its first column, the
// colours of a cell set where they change, blinking cells also marked italic
// (the page shows italic as blinking, since the widget draws no blink).
std::string ScreenText(const Screen& screen);

}  // namespace varlock
