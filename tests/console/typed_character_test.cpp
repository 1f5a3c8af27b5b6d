#include "console/typed_character.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "console/console.hpp"
#include "console/one_cell_ranges.hpp"
#include "console/scripted_keys.hpp"
#include "text/utf8.hpp"

namespace varlock {
namespace {

constexpr char32_t kBad = kReplacementCharacter;

TEST(TypedCharacterTest, TypedCharactersBecomeKeys) {
  struct Case {
    char32_t ch;
    char32_t key;
  };
  const Case cases[] = {
      {U'a', U'a'},
      {U'7', U'7'},
      {U' ', U' '},
      {U'\0', U'\0'},  // a key without a character
      {U'\b', kBackspaceKey},
      {U'\x7F', kBackspaceKey},
      {U'\r', kEnterKey},
      {U'\n', kEnterKey},
      {U'\x1B', kEscapeKey},
      {U'\t', U'\t'},
      {U'\x01', U'\x01'},
      {U'\u0085', U'\u0085'},  // C1 control
      {U'ä', U'ä'},
      {U'€', U'€'},
      {U'Ω', U'Ω'},
      {U'\u00A0', U'\u00A0'},  // no-break space
      {kBad, kBad},
      {U'\u2764', U'\u2764'},  // a heart, one cell as text
      // Characters that do not take one cell in every face.
      {U'漢', kBad},
      {U'中', kBad},
      {U'\uFF11', kBad},      // full-width digit
      {U'\uD55C', kBad},      // Hangul syllable
      {U'\u1161', kBad},      // Hangul vowel, joined to the syllable before
      {U'\U0001F600', kBad},  // emoji
      {U'\U0001F3FD', kBad},  // skin tone
      {U'\U0001F1E9', kBad},  // regional indicator, half a flag
      {U'\u0301', kBad},      // combining accent
      {U'\u0903', kBad},      // spacing combining mark
      {U'\u200D', kBad},      // zero-width joiner
      {U'\uFE0F', kBad},      // emoji presentation selector
      {U'\uFEFF', kBad},      // byte-order mark
      {U'\u00AD', kBad},      // soft hyphen
      {U'\u2028', kBad},      // line separator
      {U'\u4DC0', kBad},      // hexagram: two cells in terminals' tables
      {U'\u0378', kBad},      // unassigned
      {U'\uE000', kBad},      // private use
      {U'\uFFFF', kBad},      // non-character
      {U'\xD800', kBad},      // surrogate
      {U'\x110000', kBad},    // beyond Unicode
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyOfCharacter(c.ch), c.key) << std::hex << static_cast<unsigned>(c.ch);
  }
}

// The table against the C library's width table, which tmux and most
// terminals share: none of its characters takes other than one cell there.
// (The web page's widget is checked by tests/web/typed_characters_test.py.)
TEST(TypedCharacterTest, EveryOneCellCharacterIsOneCellInTheCLibrary) {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string before = current != nullptr ? current : "C";
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  char32_t previous_last = 0;
  int one_cell = 0;
  for (const CodeRange& range : kOneCellRanges) {
    EXPECT_LE(range.first, range.last);
    EXPECT_TRUE(one_cell == 0 || range.first > previous_last + 1)
        << "ranges out of order or adjoining";
    previous_last = range.last;
    for (char32_t ch = range.first; ch <= range.last; ++ch) {
      ASSERT_EQ(wcwidth(static_cast<wchar_t>(ch)), 1) << std::hex << static_cast<unsigned>(ch);
      ASSERT_TRUE(TakesOneCell(ch)) << std::hex << static_cast<unsigned>(ch);
      ++one_cell;
    }
    if (range.first > 0) {
      EXPECT_FALSE(TakesOneCell(range.first - 1));
    }
    EXPECT_FALSE(TakesOneCell(range.last + 1));
  }
  EXPECT_GT(one_cell, 20000);  // the scripts of the world, not ASCII alone
  std::setlocale(LC_CTYPE, before.c_str());
}

// The same characters a written text holds never shift a row either.
TEST(TypedCharacterTest, ScreenShowsCharactersOfOtherWidthsAsQuestionMarks) {
  Screen screen;
  screen.Write(
      "1\xE6\xBC\xA2"  // 漢
      "2\xCC\x81"      // a combining accent
      "3\xF0\x9F\x98\x80"
      "4\xC3\xA4");  // ä
  EXPECT_EQ(screen.RowText(1).substr(0, 9), "1?2?3?4\xC3\xA4");
  EXPECT_EQ(screen.CursorColumn(), 9);
}

struct TypedCase {
  std::string name;
  std::u32string keys;
  std::string echo;
};

std::u32string Characters(const std::string& utf8) {
  std::u32string characters;
  std::size_t i = 0;
  while (i < utf8.size()) characters += DecodeUtf8(utf8, i);
  return characters;
}

std::vector<TypedCase> TypedCases() {
  std::ifstream in(VARLOCK_TYPED_CHARACTERS);
  const nlohmann::json fixture = nlohmann::json::parse(in);
  std::vector<TypedCase> cases;
  for (const nlohmann::json& typed : fixture.at("typed")) {
    cases.push_back({typed.at("name"), Characters(typed.at("keys")), typed.at("echo")});
  }
  return cases;
}

// The line typed at a prompt in the middle of the screen: its echo, and
// every other cell as it was.
TEST(TypedCharacterTest, TypedLinesEchoOneCellPerCharacter) {
  const std::vector<TypedCase> cases = TypedCases();
  ASSERT_FALSE(cases.empty());
  for (const TypedCase& c : cases) {
    ScriptedKeys keys(c.keys + U"\r");
    Console console(keys);
    for (int row = 1; row <= Screen::kRows; ++row) {
      console.MoveTo(1, row);
      console.Write(std::string(Screen::kColumns - 1, static_cast<char>('a' + row % 26)));
    }
    console.MoveTo(1, 12);
    console.Write("Prompt: ");
    const Screen before = console.screen();
    console.ReadLine();
    const std::string echoed = console.screen().RowText(12).substr(8, c.echo.size());
    EXPECT_EQ(echoed, c.echo) << c.name;
    for (int row = 1; row <= Screen::kRows; ++row) {
      if (row == 12) continue;
      EXPECT_EQ(console.screen().RowText(row), before.RowText(row)) << c.name << ", row " << row;
    }
  }
}

}  // namespace
}  // namespace varlock
