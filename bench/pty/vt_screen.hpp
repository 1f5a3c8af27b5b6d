// What the terminal shows, cell by cell, after any stream of output bytes:
// libvterm interprets them, as an xterm would for xterm-256color, and this
// keeps a copy of its cells that two screens can be compared by.
#pragma once

#include <vterm.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace varlock::bench {

struct CellLook {
  int foreground = -1;  // -1: the terminal's default colour; 256 and up: 24-bit
  int background = -1;
  bool bold = false;
  bool underline = false;
  bool italic = false;
  bool blink = false;
  bool reverse = false;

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
  ~VtScreen();
  VtScreen(const VtScreen&) = delete;
  VtScreen& operator=(const VtScreen&) = delete;

  // Interprets output bytes of the program; sequences may be split anywhere.
  void Feed(std::string_view bytes);
  // The window changes size; what fits stays where it was.
  void Resize(int columns, int rows);

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  int CursorRow() const;
  int CursorColumn() const;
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
  static int Damage(VTermRect rect, void* user);
  static int SetProperty(VTermProp property, VTermValue* value, void* user);
  static void Output(const char* bytes, std::size_t length, void* user);
  void Copy(int row, int column);
  void CopyAll();

  int columns_;
  int rows_;
  VTerm* terminal_;
  VTermScreen* screen_ = nullptr;
  std::vector<VtCell> cells_;  // as libvterm holds them, copied where it reports damage
  bool copying_ = true;
  bool cursor_visible_ = true;
  std::string replies_;
};

}  // namespace varlock::bench
