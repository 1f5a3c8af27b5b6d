#include "terminal/terminal_mapping.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "console/palette.hpp"
#include "console/screen.hpp"
#include "console/typed_character.hpp"
#include "text/utf8.hpp"

namespace varlock {
namespace {

TEST(TerminalMappingTest, ColourModeFollowsColoursAndPairs) {
  struct Case {
    bool has_colours;
    int colours;
    int pairs;
    ColourMode expected;
  };
  const Case cases[] = {
      {false, 0, 0, ColourMode::Monochrome},  // vt100
      {false, 256, 65536, ColourMode::Monochrome},
      {true, 8, 64, ColourMode::Eight},         // xterm, linux
      {true, 256, 65536, ColourMode::Sixteen},  // xterm-256color, tmux-256color
      {true, 16, 256, ColourMode::Sixteen},
      {true, 16, 128, ColourMode::Sixteen},
      {true, 16, 127, ColourMode::Eight},  // too few pairs for 16 x 8
      {true, 256, 64, ColourMode::Eight},
      {true, 8, 63, ColourMode::Monochrome},  // too few pairs for 8 x 8
      {true, 4, 64, ColourMode::Monochrome},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseColourMode(c.has_colours, c.colours, c.pairs), c.expected)
        << c.has_colours << " " << c.colours << " " << c.pairs;
  }
}

// Every cell colour must reach the terminal as the pair that holds exactly
// its colours, with bold standing in for bright text on eight colours.
TEST(TerminalMappingTest, EveryCombinationShowsItsOwnColours) {
  struct Case {
    ColourMode mode;
    int pair_count;  // the pairs the terminal must offer
  };
  for (const Case c : {Case{ColourMode::Sixteen, 128}, Case{ColourMode::Eight, 64}}) {
    std::map<int, PairColours> defined;
    for (const PairColours& pair : PairsToDefine(c.mode)) {
      EXPECT_GT(pair.pair, 0) << "pair 0 is curses' own";
      EXPECT_LT(pair.pair, c.pair_count);
      EXPECT_TRUE(defined.emplace(pair.pair, pair).second) << "pair defined twice: " << pair.pair;
    }
    EXPECT_EQ(static_cast<int>(defined.size()), c.pair_count - 1);
    // Pair 0 is white on black in curses: light grey on black.
    defined.emplace(0, PairColours{0, AnsiColour(kLightGrey), AnsiColour(kBlack)});

    std::set<std::pair<int, bool>> looks;
    for (int background = 0; background < 8; ++background) {
      for (int text = 0; text < 16; ++text) {
        const CellLook look = LookOf(c.mode, text, background, false);
        const bool bright_by_bold = c.mode == ColourMode::Eight && text >= 8;
        const int shown_text = bright_by_bold ? text - 8 : text;
        ASSERT_EQ(defined.count(look.pair), 1u) << text << " on " << background;
        EXPECT_EQ(defined[look.pair].foreground, AnsiColour(shown_text)) << text;
        EXPECT_EQ(defined[look.pair].background, AnsiColour(background)) << background;
        EXPECT_EQ(look.bold, bright_by_bold) << text;
        EXPECT_FALSE(look.reverse);
        EXPECT_TRUE(looks.emplace(look.pair, look.bold).second) << text << " on " << background;
      }
    }
  }
}

TEST(TerminalMappingTest, LightGreyOnBlackIsTheDefaultPair) {
  for (ColourMode mode : {ColourMode::Sixteen, ColourMode::Eight, ColourMode::Monochrome}) {
    EXPECT_EQ(LookOf(mode, kLightGrey, kBlack, false), CellLook{}) << static_cast<int>(mode);
  }
}

TEST(TerminalMappingTest, BlinkIsKeptInEveryMode) {
  for (ColourMode mode : {ColourMode::Sixteen, ColourMode::Eight, ColourMode::Monochrome}) {
    EXPECT_TRUE(LookOf(mode, kRed, kCyan, true).blink);
    EXPECT_FALSE(LookOf(mode, kRed, kCyan, false).blink);
  }
}

TEST(TerminalMappingTest, WithoutColourPanelsStayApart) {
  struct Case {
    int text;
    int background;
    CellLook expected;
  };
  const Case cases[] = {
      {kLightCyan, kBlack, {0, true, false, false}},  // page text
      {kYellow, kBlue, {0, true, false, false}},      // results panel
      {kLightGreen, kBlue, {0, true, false, false}},  // title bar
      {kYellow, kRed, {0, true, false, true}},        // input panel and prompt line
      {kRed, kCyan, {0, false, false, true}},         // warning
      {kWhite, kMagenta, {0, true, false, true}},     // message
      {kBlack, kLightGrey, {0, false, false, true}}, {kLightGrey, kBlack, {0, false, false, false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LookOf(ColourMode::Monochrome, c.text, c.background, false), c.expected)
        << c.text << " on " << c.background;
  }
  EXPECT_TRUE(PairsToDefine(ColourMode::Monochrome).empty());
}

// The bytes that ncurses passes on undecoded, in a UTF-8 locale as the
// program sets one up.
class KeyDecoderTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    before_ = current != nullptr ? current : "C";
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  }
  void TearDown() override { std::setlocale(LC_CTYPE, before_.c_str()); }

  static std::u32string Keys(std::string_view bytes) {
    KeyDecoder decoder;
    std::u32string keys;
    for (const char byte : bytes) decoder.Byte(static_cast<unsigned char>(byte), keys);
    return keys;
  }

 private:
  std::string before_;
};

constexpr char32_t kNone = U'\0';  // a key without a character
constexpr char32_t kBad = kReplacementCharacter;

TEST_F(KeyDecoderTest, Utf8IsPutTogetherAndEachBadByteCostsItselfOnly) {
  struct Case {
    std::string_view bytes;
    std::u32string keys;
  };
  const Case cases[] = {
      {"31", U"31"},
      {"\xC3\xA4\xE2\x82\xAC", U"ä€"},
      {"1\xE9 2\r", {U'1', kBad, U' ', U'2', kEnterKey}},  // a Latin-1 é
      {"\x80"
       "5",
       {kBad, U'5'}},  // a continuation byte alone
      {"\xF0\x9F\x98"
       "5",
       {kBad, U'5'}},                                  // broken off: one character
      {"\xC3\xC3\xA4", {kBad, U'ä'}},                  // broken off by a new lead byte
      {"\xC0\xAF", {kBad, kBad}},                      // overlong
      {"\xE0\x80\xAF", {kBad, kBad, kBad}},            // overlong
      {"\xED\xA0\x80", {kBad, kBad, kBad}},            // a surrogate
      {"\xF4\x90\x80\x80", {kBad, kBad, kBad, kBad}},  // beyond U+10FFFF
      {"\xF8\xFF", {kBad, kBad}},
      {"\xE4\xB8\x80", U"\u4E00"},  // wide: the console makes it a key
      {"\t\x7F\n\x01", U"\t\x7F\n\x01"},
  };
  for (const Case& c : cases) EXPECT_EQ(Keys(c.bytes), c.keys) << c.bytes;
}

TEST_F(KeyDecoderTest, AnEscapeSequenceComingLateIsOneKeyWithoutCharacter) {
  struct Case {
    std::string_view bytes;
    std::u32string keys;
  };
  const Case cases[] = {
      {"\x1BOQq", {kEscapeKey, kNone, U'q'}},  // F2, then Q as typed
      {"\x1BOR", {kEscapeKey, kNone}},
      {"\x1B[B", {kEscapeKey, kNone}},
      {"\x1B[1;5C7", {kEscapeKey, kNone, U'7'}},
      {"\x1BO2P", {kEscapeKey, kNone}},
      {"\x1B[200~", {kEscapeKey, kNone}},
      {"\x1B\x1B[A", {kEscapeKey, kEscapeKey, kNone}},
      {"\x1Bq", {kEscapeKey, U'q'}},  // Esc alone, then a key
      {"\x1B", {kEscapeKey}},
      {"\x1B[\r", {kEscapeKey, kEnterKey}},    // cut short by a control
      {"\x1B[1\xC3\xA4", {kEscapeKey, U'ä'}},  // or by a character beyond ASCII
      {"\x1B[1\x1BOQ", {kEscapeKey, kEscapeKey, kNone}},
      {"[A", U"[A"},  // no Esc, no sequence
  };
  for (const Case& c : cases) EXPECT_EQ(Keys(c.bytes), c.keys) << c.bytes;
}

TEST_F(KeyDecoderTest, AKeyThatNcursesDecodedEndsWhatWasBegun) {
  KeyDecoder decoder;
  std::u32string keys;
  decoder.Byte(0xC3, keys);
  decoder.Decoded(kBackspaceKey, keys);
  decoder.Byte(0x1B, keys);
  decoder.Decoded(kNone, keys);
  for (const char byte : std::string_view("OQ"))
    decoder.Byte(static_cast<unsigned char>(byte), keys);
  EXPECT_EQ(keys, (std::u32string{kBad, kBackspaceKey, kEscapeKey, kNone, U'O', U'Q'}));
}

TEST(TerminalMappingTest, OnlyOneCellCharactersArePainted) {
  struct Case {
    char32_t ch;
    int width;
    char32_t shown;
  };
  const Case cases[] = {
      {0, 0, U' '},     {U' ', 1, U' '},      {U'A', 1, U'A'},   {U'ä', 1, U'ä'},
      {U'中', 2, U'?'}, {U'\u0301', 0, U'?'}, {U'\a', -1, U'?'}, {U'ä', -1, U'?'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShownCharacter(c.ch, c.width), c.shown) << static_cast<unsigned>(c.ch);
  }
}

TEST(TerminalMappingTest, SizeNoticeFitsAndIsCentred) {
  struct Case {
    int width;
    int height;
    std::string text;
    int column;
    int row;
  };
  const Case cases[] = {
      {200, 24,
       "VARLOCK needs a terminal of at least 80 x 25; this one is 200 x 24. Please enlarge it.", 57,
       12},
      {86, 24,
       "VARLOCK needs a terminal of at least 80 x 25; this one is 86 x 24. Please enlarge it.", 0,
       12},
      {80, 24, "VARLOCK needs at least 80 x 25; this one is 80 x 24. Please enlarge it.", 4, 12},
      {79, 25, "VARLOCK needs at least 80 x 25; this one is 79 x 25. Please enlarge it.", 4, 12},
      {40, 10, "VARLOCK needs 80 x 25, not 40 x 10.", 2, 5},
      {30, 10, "Needs 80 x 25, not 30 x 10.", 1, 5},
      {10, 3, "Needs 80 x", 0, 1},
      {1, 1, "N", 0, 0},
      {0, 0, "", 0, 0},
  };
  for (const Case& c : cases) {
    const SizeNotice notice = SizeNoticeFor(c.width, c.height);
    EXPECT_EQ(notice.text, c.text) << c.width << " x " << c.height;
    EXPECT_EQ(notice.column, c.column) << c.width << " x " << c.height;
    EXPECT_EQ(notice.row, c.row) << c.width << " x " << c.height;
  }
  for (int width = 0; width <= 120; ++width) {
    const SizeNotice notice = SizeNoticeFor(width, 24);
    EXPECT_LE(notice.column + static_cast<int>(notice.text.size()), width) << width;
  }
}

TEST(TerminalMappingTest, PaddingIsRemovedFromCapabilities) {
  struct Case {
    std::string capability;
    std::string bytes;
  };
  const Case cases[] = {
      {"\x1B[m\x0F$<2>", "\x1B[m\x0F"},       // vt100 sgr0
      {"\x1B[H\x1B[J$<50>", "\x1B[H\x1B[J"},  // vt100 clear
      {"$<5*/>\x1B[?1l", "\x1B[?1l"},
      {"\x1B[?1049l\x1B[23;0;0t", "\x1B[?1049l\x1B[23;0;0t"},
      {"a$<b", "a$<b"},  // not a padding mark
      {"$", "$"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(WithoutPadding(c.capability), c.bytes);
}

}  // namespace
}  // namespace varlock
