#include "full_paint.hpp"

#include "console/screen.hpp"
#include "text/utf8.hpp"

namespace varlock::bench {

namespace {

std::string Cup(int row, int column) {
  return "\033[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

std::string Colour(int colour, int base, int bright_base, int extended) {
  if (colour < 8) return std::to_string(base + colour);
  if (colour < 16) return std::to_string(bright_base + colour - 8);
  return std::to_string(extended) + ";5;" + std::to_string(colour);
}

std::string Sgr(const CellLook& look) {
  std::string sgr = "\033[0";
  if (look.bold) sgr += ";1";
  if (look.italic) sgr += ";3";
  if (look.underline) sgr += ";4";
  if (look.blink) sgr += ";5";
  if (look.reverse) sgr += ";7";
  if (look.foreground >= 0) sgr += ";" + Colour(look.foreground, 30, 90, 38);
  if (look.background >= 0) sgr += ";" + Colour(look.background, 40, 100, 48);
  return sgr + "m";
}

// A blank that erasing in this look leaves: no attribute but the background.
bool ErasedBlank(const VtCell& cell, const CellLook& look) {
  return cell.ch == U' ' && cell.look == look && look == CellLook{-1, look.background};
}

// A blank shows only its background, whatever the text colour in force.
bool SameBlank(const VtCell& cell, const CellLook& current) {
  return cell.ch == U' ' && cell.look == CellLook{-1, cell.look.background} &&
         current.background == cell.look.background && !current.reverse && !current.underline;
}

}  // namespace

std::string FullPaint(const Snapshot& shot) {
  std::string paint = "\033[m\033[H\033[2J";
  CellLook current;
  const auto cell = [&shot](int row, int column) -> const VtCell& {
    return shot.cells[static_cast<std::size_t>(row * shot.columns + column)];
  };
  for (int row = 0; row < shot.rows; ++row) {
    const CellLook& tail_look = cell(row, shot.columns - 1).look;
    int tail = shot.columns;
    while (tail > 0 && ErasedBlank(cell(row, tail - 1), tail_look)) --tail;
    if (tail == 0 && tail_look == CellLook{}) continue;  // cleared already
    paint += Cup(row, 0);
    for (int column = 0; column < tail; ++column) {
      const VtCell& here = cell(row, column);
      if (here.look != current && !SameBlank(here, current)) {
        paint += Sgr(here.look);
        current = here.look;
      }
      paint += EncodeUtf8(here.ch);
    }
    if (tail < shot.columns && tail_look != CellLook{}) {
      if (tail_look != current) {
        paint += Sgr(tail_look);
        current = tail_look;
      }
      paint += "\033[K";
    }
  }
  return paint + Cup(shot.cursor_row, shot.cursor_column);
}

}  // namespace varlock::bench
