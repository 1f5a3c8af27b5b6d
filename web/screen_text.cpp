#include "web/screen_text.hpp"

#include <array>
#include <cstddef>

#include "text/utf8.hpp"

namespace varlock {

namespace {

// ANSI colour numbers in the order of the text-mode colours 0-7: black,
// blue, green, cyan, red, magenta, brown (ANSI yellow), light grey (white).
// The bright text colours 8-15 are ANSI's bright colours 8-15.
constexpr std::array<int, 8> kAnsiBase{0, 4, 2, 6, 1, 5, 3, 7};
constexpr int kBright = 8;

void AppendLook(std::string& out, const Cell& cell) {
  const int text = kAnsiBase[cell.text % kBright];
  out += "\x1b[0;";
  out += std::to_string(cell.text >= kBright ? 90 + text : 30 + text);
  out += ';';
  out += std::to_string(40 + kAnsiBase[cell.background % kBright]);
  if (cell.blink) out += ";3;5";
  out += 'm';
}

}  // namespace

std::string ScreenText(const Screen& screen) {
  std::string out;
  out.reserve(Screen::kRows * (Screen::kColumns + 16));
  for (int row = 1; row <= Screen::kRows; ++row) {
    out += "\x1b[" + std::to_string(row) + ";1H";
    const Cell* last = nullptr;
    for (int column = 1; column <= Screen::kColumns; ++column) {
      const Cell& cell = screen.At(column, row);
      if (last == nullptr || cell.text != last->text || cell.background != last->background ||
          cell.blink != last->blink) {
        AppendLook(out, cell);
      }
      out += EncodeUtf8(cell.ch);
      last = &cell;
    }
  }
  out += "\x1b[0m\x1b[" + std::to_string(screen.CursorRow()) + ";" +
         std::to_string(screen.CursorColumn()) + "H";
  return out;
}

}  // namespace varlock
