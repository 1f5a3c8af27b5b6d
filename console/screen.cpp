#include "console/screen.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace varlock {

namespace {

// Decodes one UTF-8 sequence starting at text[i]; advances i. A malformed
// sequence yields U+FFFD and consumes one byte.
char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  int length = 0;
  char32_t ch = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    ch = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    ch = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    ch = lead & 0x07;
  } else {
    ++i;
    return U'\uFFFD';
  }
  if (i + static_cast<std::size_t>(length) > text.size()) {
    ++i;
    return U'\uFFFD';
  }
  for (int k = 1; k < length; ++k) {
    const unsigned char next = byte(i + static_cast<std::size_t>(k));
    if ((next & 0xC0) != 0x80) {
      ++i;
      return U'\uFFFD';
    }
    ch = (ch << 6) | (next & 0x3F);
  }
  i += static_cast<std::size_t>(length);
  return ch;
}

}  // namespace

std::string EncodeUtf8(char32_t ch) {
  std::string out;
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
  return out;
}

std::string FormatFixed(double value, int width, int decimals) {
  width = std::clamp(width, 0, Screen::kColumns);
  decimals = std::clamp(decimals, 0, 20);
  std::string digits;
  if (!std::isfinite(value)) {
    digits.assign(1, '-');
  } else {
    // The largest double has 309 digits before the point; at most 20 after.
    char buffer[1 + 309 + 1 + 20];  // sign, digits, point, decimals
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    digits.assign(buffer, error == std::errc() ? end : buffer);
    // -0.04 to one decimal is a zero, not a negative number.
    if (digits.front() == '-' && digits.find_first_not_of("-0.") == std::string::npos) {
      digits.erase(0, 1);
    }
  }
  if (static_cast<int>(digits.size()) < width) {
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
  }
  return digits;
}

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
    // Control characters have no glyph; they never reach a cell as themselves.
    Put(ch < 0x20 || ch == 0x7F ? U'?' : ch);
  }
}

void Screen::Write(std::string_view utf8) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    Write(DecodeUtf8(utf8, i));
  }
}

void Screen::WriteFixed(double value, int width, int decimals) {
  Write(FormatFixed(value, width, decimals));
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
