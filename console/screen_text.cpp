#include "console/screen_text.hpp"

#include "console/palette.hpp"
#include "text/utf8.hpp"

namespace varlock {

namespace {

void AppendLook(std::string& out, const Cell& cell) {
  const int text = AnsiColour(cell.text);
  out += "\x1b[0;";
  out += std::to_string(text >= kBrightColours ? 90 + text - kBrightColours : 30 + text);
  out += ';';
  out += std::to_string(40 + AnsiColour(cell.background % kBrightColours));
  if (cell.blink) out += ";3;5";
  out += 'm';
}

}  // namespace

std::string ScreenText(const Screen& screen) {
  std::string out;
  out.reserve(static_cast<std::size_t>(Screen::kRows) * (Screen::kColumns + 16));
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
