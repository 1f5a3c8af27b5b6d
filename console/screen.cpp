#include "console/screen.hpp"

#include <algorithm>

#include "console/typed_character.hpp"
#include "text/utf8.hpp"

namespace varlock {

void Screen::SetArea(int first_row, int last_row) {
  first_row_ = std::clamp(first_row, 1, kRows);
  last_row_ = std::clamp(last_row, first_row_, kRows);
  column_ = 1;
  row_ = first_row_;
}

Cell Screen::Blank() const {
  return Cell{U' ', text_, background_, blink_};
}

void Screen::Clear() {
  const Cell blank = Blank();
  for (int row = first_row_; row <= last_row_; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      At(column, row) = blank;
    }
  }
  column_ = 1;
  row_ = first_row_;
}

void Screen::SetTextColour(int colour, bool blink) {
  text_ = static_cast<std::uint8_t>(colour & 0x0F);
  blink_ = blink;
}

void Screen::SetBackground(int colour) {
  background_ = static_cast<std::uint8_t>(colour & 0x07);
}

void Screen::MoveTo(int column, int row) {
  column_ = std::clamp(column, 1, kColumns);
  row_ = std::clamp(first_row_ + row - 1, first_row_, last_row_);
}

void Screen::ScrollArea() {
  for (int row = first_row_; row < last_row_; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      At(column, row) = At(column, row + 1);
    }
  }
  const Cell blank = Blank();
  for (int column = 1; column <= kColumns; ++column) {
    At(column, last_row_) = blank;
  }
}

void Screen::LineEnd() {
  column_ = 1;
  if (row_ < last_row_) {
    ++row_;
  } else {
    ScrollArea();
  }
}

void Screen::Put(char32_t ch) {
  At(column_, row_) = Cell{ch, text_, background_, blink_};
  if (column_ < kColumns) {
    ++column_;
  } else {
    LineEnd();
  }
}

void Screen::Write(char32_t ch) {
  if (ch == U'\n') {
    LineEnd();
  } else if (ch == U'\r') {
    column_ = 1;
  } else {
    // A control character has no glyph, and a wide or combining one would
    // shift the rest of the row: neither reaches a cell as itself.
    Put(TakesOneCell(ch) ? ch : U'?');
  }
}

void Screen::Write(std::string_view utf8) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    Write(DecodeUtf8(utf8, i));
  }
}

std::string Screen::RowText(int row) const {
  std::string text;
  for (int column = 1; column <= kColumns; ++column) {
    text += EncodeUtf8(At(column, row).ch);
  }
  return text;
}

std::string Screen::ToString() const {
  std::string text;
  for (int row = 1; row <= kRows; ++row) {
    text += RowText(row);
    text += '\n';
  }
  return text;
}

}  // namespace varlock
