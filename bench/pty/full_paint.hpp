// The bytes of one full paint of a screen onto a cleared xterm-like
// terminal, written as tightly as a careful painter would: each row from
// its first column, colours changed only where they change, a trailing run
// of blanks erased with the background colour instead of written.
#pragma once

#include <string>

#include "vt_screen.hpp"

namespace varlock::bench {

std::string FullPaint(const Snapshot& shot);

}  // namespace varlock::bench
