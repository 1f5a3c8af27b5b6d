#include "layout/field.hpp"

#include <cmath>

#include "text/fixed_point.hpp"

namespace varlock {

std::string FieldText(double value, const FieldPlace& place) {
  const int room = place.last_column - place.column + 1;
  std::string text = FormatFixed(value, place.width, place.decimals);
  if (static_cast<int>(text.size()) <= room || !std::isfinite(value)) return text;
  // Too long to stand on its row: as many significant digits as fit.
  text = FormatExponent(value, room);
  if (static_cast<int>(text.size()) < place.width) {
    text.insert(0, static_cast<std::size_t>(place.width) - text.size(), ' ');
  }
  return text;
}

void WriteField(Console& console, double value, const FieldPlace& place,
                std::string_view label_line, int label_colour) {
  Screen& screen = console.screen();
  const int row = screen.AreaFirstRow() + place.row - 1;
  const int value_colour = screen.TextColour();
  const bool value_blink = screen.Blink();

  // How far the value shown now runs past the field: a run of non-blank
  // cells in the value colour, where the label line has its own text.
  int old_end = place.column + place.width;
  while (old_end <= place.last_column) {
    const Cell& cell = screen.At(old_end, row);
    if (cell.ch == U' ' || cell.text != value_colour) break;
    ++old_end;
  }

  const std::string text = FieldText(value, place);
  console.MoveTo(place.column, place.row);
  console.Write(text);
  const int new_end = place.column + static_cast<int>(text.size());

  if (new_end < old_end) {
    console.SetTextColour(label_colour);
    for (int column = new_end; column < old_end; ++column) {
      const auto index = static_cast<std::size_t>(column - 1);
      const char ch = index < label_line.size() ? label_line[index] : ' ';
      console.MoveTo(column, place.row);
      console.Write(std::string_view(&ch, 1));
    }
    console.SetTextColour(value_colour, value_blink);
  }
}

}  // namespace varlock
