// A small model of an xterm-like terminal: enough of the control sequences
// that ncurses sends for xterm-256color to know what the terminal shows,
// cell by cell, after any stream of output bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace varlock::bench {

struct CellLook {
  int foreground = -1;  // -1: the terminal's default colour
  int background = -1;
  bool bold = false;
  bool dim = false;
  bool underline = false;
  bool blink = false;
  bool reverse = false;
  bool invisible = false;

  bool operator==(const CellLook&) const = default;
};

struct VtCell {
  char32_t ch = U' ';
  CellLook look;

  bool operator==(const VtCell&) const = default;
};

// What the terminal shows: the cells of the screen in view and the cursor.
struct Snapshot {
  int columns = 0;
  int rows = 0;
  std::vector<VtCell> cells;
  int cursor_row = 0;  // counted from 0
  int cursor_column = 0;
  bool cursor_visible = true;

  bool operator==(const Snapshot&) const = default;
};

class VtScreen {
 public:
  VtScreen(int columns, int rows);

  // Interprets output bytes of the program; sequences may be split anywhere.
  void Feed(std::string_view bytes);
  // The window changes size; what fits stays where it was.
  void Resize(int columns, int rows);

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  int CursorRow() const { return cursor_row_; }
  int CursorColumn() const { return cursor_column_; }
  const VtCell& At(int row, int column) const;
  // The characters of one row, counted from 0.
  std::string RowText(int row) const;
  Snapshot Shot() const;
  // Whether the terminal shows exactly `shot`, cursor included.
  bool Shows(const Snapshot& shot) const;

  // Answers the terminal owes the program (cursor position reports); taken
  // by the caller and written to the program's input.
  std::string TakeReplies();

 private:
  enum class State { kGround, kEscape, kEscapeIntermediate, kCsi, kString, kStringEscape };

  struct Buffer {
    std::vector<VtCell> cells;
  };
  struct SavedCursor {
    int row = 0;
    int column = 0;
    CellLook look;
    bool pending_wrap = false;
  };

  void Byte(unsigned char byte);
  void Print(char32_t ch);
  void Control(unsigned char byte);
  void EscapeFinal(unsigned char byte);
  void CsiFinal(unsigned char byte);
  void Sgr();
  void SetMode(bool on);
  int Param(std::size_t index, int fallback) const;

  VtCell& Cell(int row, int column);
  VtCell Blank() const;
  void ClearCells(int row, int from_column, int to_column);  // [from, to)
  void ScrollUp(int top, int bottom, int count);             // rows [top, bottom]
  void ScrollDown(int top, int bottom, int count);
  void LineFeed();
  void ReverseIndex();
  void MoveTo(int row, int column);
  void SwitchToAlternate(bool on);
  void SoftReset();
  void SaveCursor();
  void RestoreCursor();

  int columns_;
  int rows_;
  Buffer main_;
  Buffer alternate_;
  bool on_alternate_ = false;
  int cursor_row_ = 0;
  int cursor_column_ = 0;
  bool pending_wrap_ = false;
  bool auto_wrap_ = true;
  bool cursor_visible_ = true;
  bool origin_mode_ = false;
  bool insert_mode_ = false;
  int scroll_top_ = 0;
  int scroll_bottom_ = 0;
  CellLook look_;
  SavedCursor saved_;
  char32_t last_printed_ = U' ';

  State state_ = State::kGround;
  std::vector<int> params_;
  bool param_started_ = false;
  char private_marker_ = 0;
  std::string intermediates_;

  char32_t utf8_value_ = 0;
  int utf8_remaining_ = 0;

  std::string replies_;
};

}  // namespace varlock::bench
