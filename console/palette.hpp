// The sixteen text-mode colours as ANSI terminals number them, the numbers
// that curses' colours and xterm.js's palette follow too: both faces show a
// cell's colours through this one table.
#pragma once

#include <array>
#include <cstddef>

namespace varlock {

// ANSI's number of each text-mode colour 0-7: black, blue, green, cyan, red,
// magenta, brown (ANSI's yellow), light grey (ANSI's white). The bright
// colours 8-15 are ANSI's bright colours 8-15 in the same order.
inline constexpr std::array<int, 8> kAnsiOfTextMode{0, 4, 2, 6, 1, 5, 3, 7};
inline constexpr int kBrightColours = 8;

// The ANSI number 0-15 of a text-mode colour 0-15.
constexpr int AnsiColour(int colour) {
  const int base = kAnsiOfTextMode[static_cast<std::size_t>(colour % kBrightColours)];
  return colour >= kBrightColours ? base + kBrightColours : base;
}

}  // namespace varlock
