#include "terminal/terminal_mapping.hpp"

#include <array>
#include <cstdio>
#include <optional>

#include "console/palette.hpp"
#include "console/screen.hpp"
#include "console/typed_character.hpp"
#include "text/utf8.hpp"

namespace varlock {

namespace {

// Without colour, a dark background is shown plain and any other in reverse
// video, so that the red panels and prompt stand apart from the blue ones.
constexpr std::array<bool, 8> kReverseWithoutColour{false, false, true, true,
                                                    true,  true,  true, true};

constexpr int kTextColours = 16;
constexpr int kBackgrounds = 8;

int TextColoursOf(ColourMode mode) {
  return mode == ColourMode::Sixteen ? kTextColours : 8;
}

// Each combination of text colour and background has its own pair. Light grey
// on black takes curses' default pair 0, and black on black the index that
// light grey on black would have had.
int PairOf(ColourMode mode, int text, int background) {
  const int light_grey_on_black = kLightGrey;
  const int combination = background * TextColoursOf(mode) + text;
  if (combination == light_grey_on_black) return 0;
  if (combination == 0) return light_grey_on_black;
  return combination;
}

}  // namespace

ColourMode ChooseColourMode(bool has_colours, int colours, int colour_pairs) {
  if (!has_colours) return ColourMode::Monochrome;
  if (colours >= kTextColours && colour_pairs >= kTextColours * kBackgrounds) {
    return ColourMode::Sixteen;
  }
  if (colours >= 8 && colour_pairs >= 8 * kBackgrounds) return ColourMode::Eight;
  return ColourMode::Monochrome;
}

CellLook LookOf(ColourMode mode, int text, int background, bool blink) {
  text &= kTextColours - 1;
  background &= kBackgrounds - 1;
  CellLook look;
  look.blink = blink;
  switch (mode) {
    case ColourMode::Sixteen:
      look.pair = PairOf(mode, text, background);
      break;
    case ColourMode::Eight:
      look.pair = PairOf(mode, text % kBrightColours, background);
      look.bold = text >= kBrightColours;
      break;
    case ColourMode::Monochrome:
      look.bold = text >= kBrightColours;
      look.reverse = kReverseWithoutColour[static_cast<std::size_t>(background)];
      break;
  }
  return look;
}

std::vector<PairColours> PairsToDefine(ColourMode mode) {
  std::vector<PairColours> pairs;
  if (mode == ColourMode::Monochrome) return pairs;
  for (int background = 0; background < kBackgrounds; ++background) {
    for (int text = 0; text < TextColoursOf(mode); ++text) {
      const int pair = PairOf(mode, text, background);
      if (pair != 0) pairs.push_back({pair, AnsiColour(text), AnsiColour(background)});
    }
  }
  return pairs;
}

void KeyDecoder::Byte(unsigned char byte, std::u32string& keys) {
  if (missing_ > 0) {
    if (byte >= lowest_ && byte <= highest_) {
      partial_ = (partial_ << 6) | (byte & 0x3Fu);
      lowest_ = 0x80;
      highest_ = 0xBF;
      if (--missing_ == 0) Character(partial_, keys);
      return;
    }
    BreakOffCharacter(keys);  // and the byte begins afresh
  }
  if (byte < 0x80) {
    Character(byte, keys);
    return;
  }
  if (const std::optional<Utf8Lead> lead = Utf8LeadOf(byte)) {
    missing_ = lead->missing;
    partial_ = lead->bits;
    lowest_ = lead->lowest;
    highest_ = lead->highest;
    return;
  }
  Character(kReplacementCharacter, keys);  // a continuation byte alone, C0, C1, F5 to FF
}

void KeyDecoder::Decoded(char32_t key, std::u32string& keys) {
  if (missing_ > 0) BreakOffCharacter(keys);
  escape_ = Escape::None;
  keys += key;
}

void KeyDecoder::BreakOffCharacter(std::u32string& keys) {
  missing_ = 0;
  Character(kReplacementCharacter, keys);
}

void KeyDecoder::Character(char32_t ch, std::u32string& keys) {
  switch (escape_) {
    case Escape::InSequence:
      if (ch >= 0x20 && ch <= 0x3F) return;  // parameter and intermediate bytes
      escape_ = Escape::None;
      if (ch >= 0x40 && ch <= 0x7E) {  // the final byte
        keys += U'\0';
        return;
      }
      break;  // a sequence cut short: this character is a key of its own
    case Escape::AfterEsc:
      escape_ = Escape::None;
      if (ch == U'[' || ch == U'O') {
        escape_ = Escape::InSequence;
        return;
      }
      break;
    case Escape::None:
      break;
  }
  if (ch == kEscapeKey) escape_ = Escape::AfterEsc;
  keys += ch;
}

char32_t ShownCharacter(char32_t ch, int width) {
  if (ch == 0 || ch == U' ') return U' ';
  return width == 1 ? ch : U'?';
}

SizeNotice SizeNoticeFor(int terminal_width, int terminal_height) {
  char size[64];
  std::snprintf(size, sizeof size, "%d x %d", terminal_width, terminal_height);
  const std::string needed =
      std::to_string(Screen::kColumns) + " x " + std::to_string(Screen::kRows);
  // From the fullest wording to the shortest; the first that fits is shown.
  const std::array<std::string, 4> wordings{
      "VARLOCK needs a terminal of at least " + needed + "; this one is " + size +
          ". Please enlarge it.",
      "VARLOCK needs at least " + needed + "; this one is " + size + ". Please enlarge it.",
      "VARLOCK needs " + needed + ", not " + size + ".",
      "Needs " + needed + ", not " + size + ".",
  };
  std::string text = wordings.back();
  for (const std::string& wording : wordings) {
    if (static_cast<int>(wording.size()) <= terminal_width) {
      text = wording;
      break;
    }
  }
  if (terminal_width >= 0 && static_cast<int>(text.size()) > terminal_width) {
    text.resize(static_cast<std::size_t>(terminal_width));
  }
  const int column = (terminal_width - static_cast<int>(text.size())) / 2;
  return SizeNotice{text, column > 0 ? column : 0, terminal_height > 0 ? terminal_height / 2 : 0};
}

std::string WithoutPadding(std::string_view capability) {
  std::string bytes;
  std::size_t i = 0;
  while (i < capability.size()) {
    if (capability.compare(i, 2, "$<") == 0) {
      const std::size_t end = capability.find('>', i + 2);
      if (end != std::string_view::npos) {
        i = end + 1;
        continue;
      }
    }
    bytes += capability[i++];
  }
  return bytes;
}

}  // namespace varlock
