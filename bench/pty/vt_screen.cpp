/*
 * Passes output bytes to libvterm and mirrors the resulting cells in cells_, so that screens can
 * be compared without asking the library again. During Feed libvterm calls back: Damage copies
 * changed cells, SetProperty follows cursor visibility, and Output gathers replies until
 * TakeReplies hands them over. Cells are normalised as they are copied, so comparisons go by what
 * is visible.
 */
#include "vt_screen.hpp"

#include <algorithm>
#include <stdexcept>

#include "console/screen.hpp"
#include "text/utf8.hpp"

namespace varlock::bench {

namespace {

// Folds three kinds of colour into one int without overlap: -1 for the default, 0 to 255 for the
// palette, then 24-bit values. Red 1, green 2, blue 3 gives 256 + 66051 = 66307. The default flag
// is tested first because such a colour also carries an indexed or RGB value.
int Colour(const VTermColor& colour) {
  if ((colour.type & VTERM_COLOR_DEFAULT_MASK) != 0) return -1;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return 256 + (colour.rgb.red << 16 | colour.rgb.green << 8 | colour.rgb.blue);
}

VtCell Shown(const VTermScreenCell& cell) {
  VtCell shown;
  if (cell.chars[0] != 0) shown.ch = cell.chars[0];  // 0: erased
  shown.look.foreground = Colour(cell.fg);
  shown.look.background = Colour(cell.bg);
  shown.look.bold = cell.attrs.bold != 0;
  shown.look.underline = cell.attrs.underline != 0;
  shown.look.italic = cell.attrs.italic != 0;
  shown.look.blink = cell.attrs.blink != 0;
  shown.look.reverse = cell.attrs.reverse != 0;
  // Of a blank only the background shows, so two blanks written or erased
  // in different text colours look the same.
  if (shown.ch == U' ' && !shown.look.underline && !shown.look.reverse) {
    // A bold blank with foreground 1 on background 4 becomes foreground -1 on 4, not bold.
    // Underlined and reversed blanks keep their look, since there the text colour shows.
    shown.look = CellLook{-1, shown.look.background};
  }
  return shown;
}

}  // namespace

VtScreen::VtScreen(int columns, int rows)
    : columns_(columns),
      rows_(rows),
      terminal_(vterm_new(rows, columns)),
      cells_(static_cast<std::size_t>(columns * rows)) {
  if (terminal_ == nullptr) throw std::runtime_error("vterm_new failed");
  vterm_set_utf8(terminal_, 1);
  vterm_output_set_callback(terminal_, Output, this);
  screen_ = vterm_obtain_screen(terminal_);
  // Static because libvterm keeps the pointer, not a copy of the table.
  static const VTermScreenCallbacks kCallbacks = [] {
    VTermScreenCallbacks callbacks{};
    callbacks.damage = Damage;
    callbacks.settermprop = SetProperty;
    return callbacks;
  }();
  // cells_ already has its full size here, as the callbacks write into it from now on. They
  // receive `this`, so the object must stay at its address.
  vterm_screen_set_callbacks(screen_, &kCallbacks, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
  CopyAll();
}

VtScreen::~VtScreen() {
  // This frees the screen layer too, so screen_ needs no call of its own.
  vterm_free(terminal_);
}

void VtScreen::Feed(std::string_view bytes) {
  vterm_input_write(terminal_, bytes.data(), bytes.size());
}

void VtScreen::Resize(int columns, int rows) {
  copying_ = false;  // damage during the change names cells of either size
  vterm_set_size(terminal_, rows, columns);
  copying_ = true;
  columns_ = columns;
  rows_ = rows;
  // The index depends on the width: row 1 starts at 80 with 80 columns but at 100 with 100. The
  // old copy is therefore dropped and read afresh.
  cells_.assign(static_cast<std::size_t>(columns * rows), VtCell{});
  CopyAll();
}

int VtScreen::CursorRow() const {
  VTermPos position;
  vterm_state_get_cursorpos(vterm_obtain_state(terminal_), &position);
  return position.row;
}

int VtScreen::CursorColumn() const {
  VTermPos position;
  vterm_state_get_cursorpos(vterm_obtain_state(terminal_), &position);
  return position.col;
}

// Cells lie row by row and the index is not checked: at 80 x 25 the last is 24 * 80 + 79 = 1999.
const VtCell& VtScreen::At(int row, int column) const {
  return cells_[static_cast<std::size_t>(row * columns_ + column)];
}

std::string VtScreen::RowText(int row) const {
  std::string text;
  for (int column = 0; column < columns_; ++column) text += EncodeUtf8(At(row, column).ch);
  return text;
}

Snapshot VtScreen::Shot() const {
  return Snapshot{columns_, rows_, cells_, CursorRow(), CursorColumn(), cursor_visible_};
}

bool VtScreen::Shows(const Snapshot& shot) const {
  // The few numbers are compared before the cells, so a cursor still elsewhere ends the test
  // early.
  return shot.columns == columns_ && shot.rows == rows_ && shot.cursor_row == CursorRow() &&
         shot.cursor_column == CursorColumn() && shot.cursor_visible == cursor_visible_ &&
         shot.cells == cells_;
}

std::string VtScreen::TakeReplies() {
  std::string replies;
  // The swap leaves replies_ empty, so each answer is handed out once.
  replies.swap(replies_);
  return replies;
}

void VtScreen::Copy(int row, int column) {
  VTermScreenCell cell;
  vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
  cells_[static_cast<std::size_t>(row * columns_ + column)] = Shown(cell);
}

void VtScreen::CopyAll() {
  for (int row = 0; row < rows_; ++row) {
    for (int column = 0; column < columns_; ++column) Copy(row, column);
  }
}

int VtScreen::Damage(VTermRect rect, void* user) {
  auto& self = *static_cast<VtScreen*>(user);
  if (!self.copying_) return 1;
  // The end row and column are exclusive, and the clamps keep the copy within cells_.
  for (int row = std::max(0, rect.start_row); row < std::min(self.rows_, rect.end_row); ++row) {
    for (int column = std::max(0, rect.start_col); column < std::min(self.columns_, rect.end_col);
         ++column) {
      self.Copy(row, column);
    }
  }
  return 1;
}

int VtScreen::SetProperty(VTermProp property, VTermValue* value, void* user) {
  if (property == VTERM_PROP_CURSORVISIBLE) {
    static_cast<VtScreen*>(user)->cursor_visible_ = value->boolean != 0;
  }
  return 1;
}

// Only collects, since this runs inside vterm_input_write; the session sends the replies after
// Feed returns.
void VtScreen::Output(const char* bytes, std::size_t length, void* user) {
  static_cast<VtScreen*>(user)->replies_.append(bytes, length);
}

}  // namespace varlock::bench
