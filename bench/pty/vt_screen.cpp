#include "vt_screen.hpp"

#include <algorithm>

#include "console/screen.hpp"
#include "text/utf8.hpp"

namespace varlock::bench {

namespace {

constexpr int kTabWidth = 8;
constexpr char32_t kReplacement = 0xFFFD;

// What a cell looks like: of a blank only the background shows, so two
// blanks written in different text colours look the same.
CellLook ShownLook(char32_t ch, const CellLook& look) {
  if (ch != U' ' || look.underline || look.reverse) return look;
  CellLook shown;
  shown.background = look.background;
  return shown;
}

}  // namespace

VtScreen::VtScreen(int columns, int rows) : columns_(columns), rows_(rows) {
  const auto size = static_cast<std::size_t>(columns * rows);
  main_.cells.assign(size, VtCell{});
  alternate_.cells.assign(size, VtCell{});
  scroll_bottom_ = rows_ - 1;
}

const VtCell& VtScreen::At(int row, int column) const {
  const Buffer& buffer = on_alternate_ ? alternate_ : main_;
  return buffer.cells[static_cast<std::size_t>(row * columns_ + column)];
}

VtCell& VtScreen::Cell(int row, int column) {
  Buffer& buffer = on_alternate_ ? alternate_ : main_;
  return buffer.cells[static_cast<std::size_t>(row * columns_ + column)];
}

std::string VtScreen::RowText(int row) const {
  std::string text;
  for (int column = 0; column < columns_; ++column) text += EncodeUtf8(At(row, column).ch);
  return text;
}

Snapshot VtScreen::Shot() const {
  return Snapshot{columns_,    rows_,          (on_alternate_ ? alternate_ : main_).cells,
                  cursor_row_, cursor_column_, cursor_visible_};
}

bool VtScreen::Shows(const Snapshot& shot) const {
  return shot.columns == columns_ && shot.rows == rows_ && shot.cursor_row == cursor_row_ &&
         shot.cursor_column == cursor_column_ && shot.cursor_visible == cursor_visible_ &&
         shot.cells == (on_alternate_ ? alternate_ : main_).cells;
}

std::string VtScreen::TakeReplies() {
  std::string replies;
  replies.swap(replies_);
  return replies;
}

void VtScreen::Resize(int columns, int rows) {
  for (Buffer* buffer : {&main_, &alternate_}) {
    std::vector<VtCell> cells(static_cast<std::size_t>(columns * rows));
    for (int row = 0; row < std::min(rows, rows_); ++row) {
      for (int column = 0; column < std::min(columns, columns_); ++column) {
        cells[static_cast<std::size_t>(row * columns + column)] =
            buffer->cells[static_cast<std::size_t>(row * columns_ + column)];
      }
    }
    buffer->cells = std::move(cells);
  }
  columns_ = columns;
  rows_ = rows;
  scroll_top_ = 0;
  scroll_bottom_ = rows_ - 1;
  cursor_row_ = std::min(cursor_row_, rows_ - 1);
  cursor_column_ = std::min(cursor_column_, columns_ - 1);
  pending_wrap_ = false;
}

void VtScreen::Feed(std::string_view bytes) {
  for (const char byte : bytes) Byte(static_cast<unsigned char>(byte));
}

void VtScreen::Byte(unsigned char byte) {
  // Cancel and substitute abort any sequence; Esc starts a new one.
  if (byte == 0x18 || byte == 0x1A) {
    state_ = State::kGround;
    utf8_remaining_ = 0;
    return;
  }
  switch (state_) {
    case State::kGround:
      break;
    case State::kEscape:
      if (byte == 0x1B) return;
      if (byte < 0x20) return Control(byte);
      if (byte >= 0x20 && byte <= 0x2F) {
        intermediates_ = static_cast<char>(byte);
        state_ = State::kEscapeIntermediate;
      } else if (byte == '[') {
        params_.clear();
        param_started_ = false;
        private_marker_ = 0;
        intermediates_.clear();
        state_ = State::kCsi;
      } else if (byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X') {
        state_ = State::kString;
      } else {
        state_ = State::kGround;
        EscapeFinal(byte);
      }
      return;
    case State::kEscapeIntermediate:
      if (byte == 0x1B) {
        state_ = State::kEscape;
      } else if (byte < 0x20) {
        Control(byte);
      } else if (byte <= 0x2F) {
        intermediates_ += static_cast<char>(byte);
      } else {
        state_ = State::kGround;  // character sets and the like change nothing shown here
      }
      return;
    case State::kCsi:
      if (byte == 0x1B) {
        state_ = State::kEscape;
      } else if (byte < 0x20) {
        Control(byte);
      } else if (byte >= '0' && byte <= '9') {
        if (!param_started_) {
          params_.push_back(0);
          param_started_ = true;
        }
        params_.back() = std::min(params_.back() * 10 + (byte - '0'), 99999);
      } else if (byte == ';' || byte == ':') {
        if (!param_started_) params_.push_back(-1);
        param_started_ = false;
      } else if (byte >= '<' && byte <= '?') {
        private_marker_ = static_cast<char>(byte);
      } else if (byte >= 0x20 && byte <= 0x2F) {
        intermediates_ += static_cast<char>(byte);
      } else if (byte >= 0x40 && byte <= 0x7E) {
        state_ = State::kGround;
        CsiFinal(byte);
      }
      return;
    case State::kString:
      if (byte == 0x07) state_ = State::kGround;
      if (byte == 0x1B) state_ = State::kStringEscape;
      return;
    case State::kStringEscape:
      if (byte == '\\') {
        state_ = State::kGround;
        return;
      }
      state_ = State::kEscape;
      return Byte(byte);
  }

  if (utf8_remaining_ > 0) {
    if ((byte & 0xC0) == 0x80) {
      utf8_value_ = (utf8_value_ << 6) | (byte & 0x3F);
      if (--utf8_remaining_ == 0) Print(utf8_value_);
      return;
    }
    utf8_remaining_ = 0;
    Print(kReplacement);
  }
  if (byte == 0x1B) {
    state_ = State::kEscape;
  } else if (byte < 0x20 || byte == 0x7F) {
    Control(byte);
  } else if (byte < 0x80) {
    Print(byte);
  } else if ((byte & 0xE0) == 0xC0) {
    utf8_value_ = byte & 0x1F;
    utf8_remaining_ = 1;
  } else if ((byte & 0xF0) == 0xE0) {
    utf8_value_ = byte & 0x0F;
    utf8_remaining_ = 2;
  } else if ((byte & 0xF8) == 0xF0) {
    utf8_value_ = byte & 0x07;
    utf8_remaining_ = 3;
  } else {
    Print(kReplacement);
  }
}

void VtScreen::Print(char32_t ch) {
  if (pending_wrap_ && auto_wrap_) {
    cursor_column_ = 0;
    LineFeed();
  }
  pending_wrap_ = false;
  if (insert_mode_) {
    for (int column = columns_ - 1; column > cursor_column_; --column) {
      Cell(cursor_row_, column) = Cell(cursor_row_, column - 1);
    }
  }
  Cell(cursor_row_, cursor_column_) = VtCell{ch, ShownLook(ch, look_)};
  last_printed_ = ch;
  if (cursor_column_ == columns_ - 1) {
    pending_wrap_ = auto_wrap_;
  } else {
    ++cursor_column_;
  }
}

void VtScreen::Control(unsigned char byte) {
  switch (byte) {
    case 0x08:
      if (cursor_column_ > 0) --cursor_column_;
      pending_wrap_ = false;
      break;
    case 0x09:
      cursor_column_ = std::min(columns_ - 1, (cursor_column_ / kTabWidth + 1) * kTabWidth);
      pending_wrap_ = false;
      break;
    case 0x0A:
    case 0x0B:
    case 0x0C:
      LineFeed();
      break;
    case 0x0D:
      cursor_column_ = 0;
      pending_wrap_ = false;
      break;
    default:
      break;  // bell, shifts and the rest show nothing
  }
}

void VtScreen::EscapeFinal(unsigned char byte) {
  switch (byte) {
    case '7':
      SaveCursor();
      break;
    case '8':
      RestoreCursor();
      break;
    case 'D':
      LineFeed();
      break;
    case 'E':
      cursor_column_ = 0;
      LineFeed();
      break;
    case 'M':
      ReverseIndex();
      break;
    case 'c':
      for (Buffer* buffer : {&main_, &alternate_}) {
        std::fill(buffer->cells.begin(), buffer->cells.end(), VtCell{});
      }
      on_alternate_ = false;
      SoftReset();
      cursor_row_ = cursor_column_ = 0;
      break;
    default:
      break;  // keypad modes, tab stops
  }
}

int VtScreen::Param(std::size_t index, int fallback) const {
  if (index >= params_.size() || params_[index] < 0) return fallback;
  return params_[index];
}

void VtScreen::CsiFinal(unsigned char byte) {
  if (!intermediates_.empty()) {
    if (intermediates_ == "!" && byte == 'p') SoftReset();
    return;  // cursor styles, mode reports
  }
  if (private_marker_ == '?') {
    if (byte == 'h' || byte == 'l') SetMode(byte == 'h');
    return;
  }
  if (private_marker_ != 0) return;  // key modifier options and the like

  const int count = std::max(1, Param(0, 1));
  const int top = cursor_row_ >= scroll_top_ ? scroll_top_ : 0;
  const int bottom = cursor_row_ <= scroll_bottom_ ? scroll_bottom_ : rows_ - 1;
  const int origin = origin_mode_ ? scroll_top_ : 0;
  switch (byte) {
    case '@': {
      const int n = std::min(count, columns_ - cursor_column_);
      for (int column = columns_ - 1; column >= cursor_column_ + n; --column) {
        Cell(cursor_row_, column) = Cell(cursor_row_, column - n);
      }
      ClearCells(cursor_row_, cursor_column_, cursor_column_ + n);
      break;
    }
    case 'A':
      MoveTo(std::max(top, cursor_row_ - count), cursor_column_);
      break;
    case 'B':
    case 'e':
      MoveTo(std::min(bottom, cursor_row_ + count), cursor_column_);
      break;
    case 'C':
    case 'a':
      MoveTo(cursor_row_, cursor_column_ + count);
      break;
    case 'D':
      MoveTo(cursor_row_, cursor_column_ - count);
      break;
    case 'E':
      MoveTo(std::min(bottom, cursor_row_ + count), 0);
      break;
    case 'F':
      MoveTo(std::max(top, cursor_row_ - count), 0);
      break;
    case 'G':
    case '`':
      MoveTo(cursor_row_, count - 1);
      break;
    case 'H':
    case 'f':
      MoveTo(origin + std::max(1, Param(0, 1)) - 1, std::max(1, Param(1, 1)) - 1);
      break;
    case 'd':
      MoveTo(origin + count - 1, cursor_column_);
      break;
    case 'I':
      for (int i = 0; i < count; ++i) Control(0x09);
      break;
    case 'Z':
      for (int i = 0; i < count; ++i) {
        cursor_column_ = std::max(0, (cursor_column_ - 1) / kTabWidth * kTabWidth);
      }
      pending_wrap_ = false;
      break;
    case 'J': {
      const int mode = Param(0, 0);
      if (mode == 0) {
        ClearCells(cursor_row_, cursor_column_, columns_);
        for (int row = cursor_row_ + 1; row < rows_; ++row) ClearCells(row, 0, columns_);
      } else if (mode == 1) {
        for (int row = 0; row < cursor_row_; ++row) ClearCells(row, 0, columns_);
        ClearCells(cursor_row_, 0, cursor_column_ + 1);
      } else {
        for (int row = 0; row < rows_; ++row) ClearCells(row, 0, columns_);
      }
      break;
    }
    case 'K': {
      const int mode = Param(0, 0);
      if (mode == 0) ClearCells(cursor_row_, cursor_column_, columns_);
      if (mode == 1) ClearCells(cursor_row_, 0, cursor_column_ + 1);
      if (mode == 2) ClearCells(cursor_row_, 0, columns_);
      break;
    }
    case 'L':
      if (cursor_row_ >= scroll_top_ && cursor_row_ <= scroll_bottom_) {
        ScrollDown(cursor_row_, scroll_bottom_, count);
        cursor_column_ = 0;
      }
      break;
    case 'M':
      if (cursor_row_ >= scroll_top_ && cursor_row_ <= scroll_bottom_) {
        ScrollUp(cursor_row_, scroll_bottom_, count);
        cursor_column_ = 0;
      }
      break;
    case 'P': {
      const int n = std::min(count, columns_ - cursor_column_);
      for (int column = cursor_column_; column + n < columns_; ++column) {
        Cell(cursor_row_, column) = Cell(cursor_row_, column + n);
      }
      ClearCells(cursor_row_, columns_ - n, columns_);
      break;
    }
    case 'S':
      ScrollUp(scroll_top_, scroll_bottom_, count);
      break;
    case 'T':
      if (params_.size() <= 1) ScrollDown(scroll_top_, scroll_bottom_, count);
      break;
    case 'X':
      ClearCells(cursor_row_, cursor_column_, std::min(columns_, cursor_column_ + count));
      break;
    case 'b':
      for (int i = 0; i < count; ++i) Print(last_printed_);
      break;
    case 'm':
      Sgr();
      break;
    case 'r': {
      const int new_top = std::max(1, Param(0, 1)) - 1;
      const int new_bottom = std::min(rows_, std::max(1, Param(1, rows_))) - 1;
      if (new_top < new_bottom) {
        scroll_top_ = new_top;
        scroll_bottom_ = new_bottom;
        MoveTo(origin_mode_ ? scroll_top_ : 0, 0);
      }
      break;
    }
    case 's':
      SaveCursor();
      break;
    case 'u':
      RestoreCursor();
      break;
    case 'h':
    case 'l':
      if (Param(0, 0) == 4) insert_mode_ = byte == 'h';
      break;
    case 'n':
      if (Param(0, 0) == 6) {
        replies_ += "\033[" + std::to_string(cursor_row_ + 1) + ";" +
                    std::to_string(cursor_column_ + 1) + "R";
      } else if (Param(0, 0) == 5) {
        replies_ += "\033[0n";
      }
      break;
    case 'c':
      replies_ += "\033[?1;2c";
      break;
    default:
      break;  // window operations and the rest show nothing
  }
}

void VtScreen::Sgr() {
  if (params_.empty()) params_.push_back(0);
  for (std::size_t i = 0; i < params_.size(); ++i) {
    const int p = std::max(0, params_[i]);
    if (p == 0) {
      look_ = CellLook{};
    } else if (p == 1) {
      look_.bold = true;
    } else if (p == 2) {
      look_.dim = true;
    } else if (p == 4) {
      look_.underline = true;
    } else if (p == 5 || p == 6) {
      look_.blink = true;
    } else if (p == 7) {
      look_.reverse = true;
    } else if (p == 8) {
      look_.invisible = true;
    } else if (p == 22) {
      look_.bold = look_.dim = false;
    } else if (p == 24) {
      look_.underline = false;
    } else if (p == 25) {
      look_.blink = false;
    } else if (p == 27) {
      look_.reverse = false;
    } else if (p == 28) {
      look_.invisible = false;
    } else if (p >= 30 && p <= 37) {
      look_.foreground = p - 30;
    } else if (p >= 40 && p <= 47) {
      look_.background = p - 40;
    } else if (p >= 90 && p <= 97) {
      look_.foreground = p - 90 + 8;
    } else if (p >= 100 && p <= 107) {
      look_.background = p - 100 + 8;
    } else if (p == 39) {
      look_.foreground = -1;
    } else if (p == 49) {
      look_.background = -1;
    } else if (p == 38 || p == 48) {
      int colour = -1;
      if (Param(i + 1, 0) == 5) {
        colour = Param(i + 2, 0);
        i += 2;
      } else if (Param(i + 1, 0) == 2) {
        colour = 256 + (Param(i + 2, 0) << 16 | Param(i + 3, 0) << 8 | Param(i + 4, 0));
        i += 4;
      }
      (p == 38 ? look_.foreground : look_.background) = colour;
    }
  }
}

void VtScreen::SetMode(bool on) {
  for (std::size_t i = 0; i < std::max<std::size_t>(1, params_.size()); ++i) {
    switch (Param(i, 0)) {
      case 6:
        origin_mode_ = on;
        MoveTo(origin_mode_ ? scroll_top_ : 0, 0);
        break;
      case 7:
        auto_wrap_ = on;
        break;
      case 25:
        cursor_visible_ = on;
        break;
      case 47:
      case 1047:
        SwitchToAlternate(on);
        break;
      case 1048:
        on ? SaveCursor() : RestoreCursor();
        break;
      case 1049:
        if (on) {
          SaveCursor();
          SwitchToAlternate(true);
          std::fill(alternate_.cells.begin(), alternate_.cells.end(), Blank());
        } else {
          SwitchToAlternate(false);
          RestoreCursor();
        }
        break;
      default:
        break;  // cursor keys, mouse, bracketed paste
    }
  }
}

VtCell VtScreen::Blank() const {
  VtCell blank;
  blank.look.background = look_.background;  // erasing uses the current background
  return blank;
}

void VtScreen::ClearCells(int row, int from_column, int to_column) {
  const VtCell blank = Blank();
  for (int column = std::max(0, from_column); column < std::min(columns_, to_column); ++column) {
    Cell(row, column) = blank;
  }
  pending_wrap_ = false;
}

void VtScreen::ScrollUp(int top, int bottom, int count) {
  count = std::min(count, bottom - top + 1);
  for (int row = top; row + count <= bottom; ++row) {
    for (int column = 0; column < columns_; ++column) Cell(row, column) = Cell(row + count, column);
  }
  for (int row = bottom - count + 1; row <= bottom; ++row) ClearCells(row, 0, columns_);
}

void VtScreen::ScrollDown(int top, int bottom, int count) {
  count = std::min(count, bottom - top + 1);
  for (int row = bottom; row - count >= top; --row) {
    for (int column = 0; column < columns_; ++column) Cell(row, column) = Cell(row - count, column);
  }
  for (int row = top; row < top + count; ++row) ClearCells(row, 0, columns_);
}

void VtScreen::LineFeed() {
  if (cursor_row_ == scroll_bottom_) {
    ScrollUp(scroll_top_, scroll_bottom_, 1);
  } else if (cursor_row_ < rows_ - 1) {
    ++cursor_row_;
  }
  pending_wrap_ = false;
}

void VtScreen::ReverseIndex() {
  if (cursor_row_ == scroll_top_) {
    ScrollDown(scroll_top_, scroll_bottom_, 1);
  } else if (cursor_row_ > 0) {
    --cursor_row_;
  }
  pending_wrap_ = false;
}

void VtScreen::MoveTo(int row, int column) {
  cursor_row_ = std::clamp(row, 0, rows_ - 1);
  cursor_column_ = std::clamp(column, 0, columns_ - 1);
  pending_wrap_ = false;
}

void VtScreen::SwitchToAlternate(bool on) {
  on_alternate_ = on;
}

void VtScreen::SoftReset() {
  look_ = CellLook{};
  auto_wrap_ = true;
  origin_mode_ = false;
  insert_mode_ = false;
  cursor_visible_ = true;
  scroll_top_ = 0;
  scroll_bottom_ = rows_ - 1;
  pending_wrap_ = false;
  saved_ = SavedCursor{};
}

void VtScreen::SaveCursor() {
  saved_ = SavedCursor{cursor_row_, cursor_column_, look_, pending_wrap_};
}

void VtScreen::RestoreCursor() {
  MoveTo(saved_.row, saved_.column);
  look_ = saved_.look;
  pending_wrap_ = saved_.pending_wrap;
}

}  // namespace varlock::bench
