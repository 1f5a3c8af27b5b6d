#include "console/console.hpp"

#include <gtest/gtest.h>

#include <string>

#include "console/scripted_keys.hpp"

namespace varlock {
namespace {

struct LineCase {
  const char* name;
  std::u32string keys;
  std::string line;
};

class ReadLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(ReadLineTest, EditsTheLine) {
  ScriptedKeys keys(GetParam().keys);
  Console console(keys);
  EXPECT_EQ(console.ReadLine(), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ReadLineTest,
    testing::Values(LineCase{"Plain", U"12 34\r", "12 34"},
                    LineCase{"LineFeedEndsTheLine", U"7\n", "7"},
                    LineCase{"BackspaceRemovesTheLastCharacter",
                             U"125\b\x7F"
                             U"3\r",
                             "13"},
                    LineCase{"BackspaceOnAnEmptyLineDoesNothing", U"\b\b9\r", "9"},
                    LineCase{"EscRemovesTheWholeLine",
                             U"999\x1B"
                             U"42\r",
                             "42"},
                    LineCase{"KeysWithoutCharacterAreIgnored",
                             KeyScript(U"1\0"
                                       U"2\r"),
                             "12"},
                    // As pasted: numbers on either side of a control never run together.
                    LineCase{"ControlsAreAddedAsBlanks",
                             U"31\t10\x01\x1A"
                             U"5\u0085"
                             U"6\r",
                             "31 10  5 6"},
                    LineCase{"CharactersThatCannotBeShownAreReplaced",
                             U"1\uFFFF"
                             U"2\xD800\r",
                             "1\xEF\xBF\xBD"
                             "2\xEF\xBF\xBD"},
                    LineCase{"Utf8CharactersAreKept", U"\u00E4\u20AC\r", "\xC3\xA4\xE2\x82\xAC"},
                    LineCase{"BackspaceRemovesAWholeUtf8Character", U"a\u00E4\b\r", "a"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(ReadLineTest, HoldsAtMost255Characters) {
  ScriptedKeys keys(std::u32string(300, U'7') + U"\b8\r");
  Console console(keys);
  EXPECT_EQ(console.ReadLine(), std::string(254, '7') + "8");
}

TEST(ReadLineTest, EchoesTheLineAndEndsItWithALineEnd) {
  ScriptedKeys keys(U"12\r");
  Console console(keys);
  console.SelectArea(25, 25);
  console.Write("Prompt ");
  console.ReadLine();
  EXPECT_EQ(console.screen().RowText(25), std::string(80, ' '));  // scrolled blank
  console.SelectArea(1, 2);
  ScriptedKeys more(U"ab\r");
  Console second(more);
  second.SelectArea(1, 2);
  second.Write("> ");
  second.ReadLine();
  EXPECT_EQ(second.screen().RowText(1).substr(0, 4), "> ab");
  EXPECT_EQ(second.screen().CursorRow(), 2);
}

TEST(ReadLineTest, BackspaceAfterAWrapShowsTheLineAsItWasBeforeTheWrap) {
  // 78 cells of prompt and three typed characters scroll the one-row line;
  // removing two of them must bring the prompt back.
  ScriptedKeys keys(U"abc\b\b");
  Console console(keys);
  console.SelectArea(25, 25);
  console.Write(std::string(78, '.'));
  EXPECT_THROW(console.ReadLine(), ProgramEnd);
  EXPECT_EQ(console.screen().RowText(25), std::string(78, '.') + "a ");
}

TEST(ConsoleTest, RunningOutOfKeysEndsTheProgramWithStatus1) {
  ScriptedKeys keys;
  Console console(keys);
  try {
    console.ReadKey();
    FAIL() << "no end";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 1);
    EXPECT_FALSE(end.message.empty());
  }
}

TEST(ConsoleTest, ReadChoiceUpperCasesAndIgnoresOtherKeys) {
  ScriptedKeys keys(KeyScript(U"x\0\x1B\r9eq"));
  Console console(keys);
  EXPECT_EQ(ReadChoice(console, "EQ"), 'E');
  EXPECT_EQ(ReadChoice(console, "EQ"), 'Q');
  EXPECT_EQ(keys.Remaining(), 0u);
}

}  // namespace
}  // namespace varlock
