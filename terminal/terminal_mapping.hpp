// The decisions of the terminal adapter that need no terminal: how a cell's
// colours are shown with what the terminal offers, what character a typed
// key yields, the notice of a terminal that is too small. Plain functions, so
// that tests check them without a terminal; console/terminal.cpp applies them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace varlock {

// How many of the screen's colours the terminal can show.
enum class ColourMode {
  Sixteen,     // 16 text colours on 8 backgrounds, one colour pair each
  Eight,       // 8 colours; bright text colours are the base colour plus bold
  Monochrome,  // no colour: bold, blink and reverse video only
};

ColourMode ChooseColourMode(bool has_colours, int colours, int colour_pairs);

// How one cell is shown. Pair 0 is curses' default pair, light grey on black.
struct CellLook {
  int pair = 0;
  bool bold = false;
  bool blink = false;
  bool reverse = false;

  friend bool operator==(const CellLook&, const CellLook&) = default;
};

CellLook LookOf(ColourMode mode, int text, int background, bool blink);

// A colour pair to set up, in curses colour numbers.
struct PairColours {
  int pair;
  int foreground;
  int background;
};

// Every pair that LookOf uses, except pair 0 which curses sets itself.
std::vector<PairColours> PairsToDefine(ColourMode mode);

// Turns what ncurses hands on into typed characters, which the console makes
// keys (KeyOfCharacter). ncurses decodes the escape sequences of keys whose
// bytes arrive within the escape delay; the bytes it passes on undecoded come
// here one by one. UTF-8 is put together into characters, and
// a byte that cannot be part of UTF-8 there yields one replacement character
// and costs no other byte. An Esc followed by "[" or "O", however late, begins
// a sequence that is consumed through its final byte: it yields one key
// without a character, so that no part of it acts as a command or as text.
// The Esc itself keeps its meaning, since it is taken before the rest comes.
class KeyDecoder {
 public:
  // A byte passed on undecoded; appends the keys it completes to `keys`.
  void Byte(unsigned char byte, std::u32string& keys);
  // A key that ncurses decoded itself, as the key it yields (KeyOfCode).
  void Decoded(char32_t key, std::u32string& keys);

 private:
  void Character(char32_t ch, std::u32string& keys);
  // A character broken off before its last byte is one replacement character.
  void BreakOffCharacter(std::u32string& keys);

  enum class Escape { None, AfterEsc, InSequence };
  Escape escape_ = Escape::None;
  char32_t partial_ = 0;       // the bits of the character being put together
  int missing_ = 0;            // its continuation bytes still to come
  unsigned char lowest_ = 0;   // the range of the next continuation byte, which
  unsigned char highest_ = 0;  // excludes overlong forms, surrogates and > U+10FFFF
};

// What is painted for a screen cell's character, given the width that this
// terminal's own table (wcwidth) gives it: a character that it does not take
// as exactly one cell would shift the rest of the row, so it is shown as '?'.
char32_t ShownCharacter(char32_t ch, int width);

// The line shown instead of the screen on a terminal smaller than 80 x 25,
// fitted into the terminal's width, and where it goes (0-based, centred).
struct SizeNotice {
  std::string text;
  int column;
  int row;
};

SizeNotice SizeNoticeFor(int terminal_width, int terminal_height);

// A terminfo string without its padding marks ("$<5>"), as bytes that can
// be written to the terminal directly.
std::string WithoutPadding(std::string_view capability);

}  // namespace varlock
