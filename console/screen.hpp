// The text screen in memory: 25 rows of 80 coloured cells, a current output
// area of whole rows, a cursor and the colours in force. All wrapping and
// scrolling happens here, so that tests can check the screen cell by cell.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace varlock {

// Text colours 0-15 in the PC text-mode order; backgrounds are 0-7.
enum Colour : std::uint8_t {
  kBlack = 0,
  kBlue = 1,
  kGreen = 2,
  kCyan = 3,
  kRed = 4,
  kMagenta = 5,
  kBrown = 6,
  kLightGrey = 7,
  kDarkGrey = 8,
  kLightBlue = 9,
  kLightGreen = 10,
  kLightCyan = 11,
  kLightRed = 12,
  kLightMagenta = 13,
  kYellow = 14,
  kWhite = 15,
};

struct Cell {
  char32_t ch = U' ';
  std::uint8_t text = kLightGrey;    // 0-15
  std::uint8_t background = kBlack;  // 0-7
  bool blink = false;

  friend bool operator==(const Cell&, const Cell&) = default;
};

class Screen {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  // Makes rows first..last (1-based, whole rows) the current area; cursor to its top-left.
  void SetArea(int first_row, int last_row);
  // Fills the current area with blanks in the current background; cursor to its top-left.
  void Clear();
  void SetTextColour(int colour, bool blink = false);
  void SetBackground(int colour);
  // Column and row counted from 1 within the current area; clamped to it.
  void MoveTo(int column, int row);
  // Writes UTF-8 text at the cursor, wrapping at column 80 to the next row of the area.
  void Write(std::string_view utf8);
  void Write(char32_t ch);
  // Moves to the first column of the next row, scrolling the area on its last row.
  void LineEnd();

  const Cell& At(int column, int row) const { return cells_[Index(column, row)]; }
  Cell& At(int column, int row) { return cells_[Index(column, row)]; }
  // The characters of one screen row as UTF-8, trailing blanks kept.
  std::string RowText(int row) const;
  // The whole screen as 25 lines of text, for tests to compare with a picture.
  std::string ToString() const;

  // Cursor in screen coordinates (1-based), where the terminal shows it.
  int CursorColumn() const { return column_; }
  int CursorRow() const { return row_; }
  int AreaFirstRow() const { return first_row_; }
  int AreaLastRow() const { return last_row_; }
  int TextColour() const { return text_; }
  bool Blink() const { return blink_; }

 private:
  static int Index(int column, int row) { return (row - 1) * kColumns + (column - 1); }
  void Put(char32_t ch);
  void ScrollArea();
  Cell Blank() const;

  std::array<Cell, static_cast<std::size_t>(kColumns) * kRows> cells_{};
  int first_row_ = 1;
  int last_row_ = kRows;
  int column_ = 1;
  int row_ = 1;
  std::uint8_t text_ = kLightGrey;
  std::uint8_t background_ = kBlack;
  bool blink_ = false;
};

}  // namespace varlock
