#include "console/screen.hpp"

#include <gtest/gtest.h>

#include <string>

namespace varlock {
namespace {

std::string Row(const Screen& screen, int row) {
  return screen.RowText(row);
}

TEST(ScreenTest, TextWrapsAtTheRightEdgeToTheNextRowOfTheArea) {
  Screen screen;
  screen.SetArea(3, 5);
  screen.MoveTo(78, 1);
  screen.Write("abcde");
  EXPECT_EQ(Row(screen, 3).substr(77), "abc");
  EXPECT_EQ(Row(screen, 4).substr(0, 3), "de ");
  EXPECT_EQ(screen.CursorColumn(), 3);
  EXPECT_EQ(screen.CursorRow(), 4);
}

TEST(ScreenTest, OneRowAreaScrollsSoThatOnlyTheWrappedPartRemains) {
  Screen screen;
  screen.SetArea(24, 24);
  screen.Write("above");
  screen.SetArea(25, 25);
  screen.SetBackground(kRed);
  screen.Clear();
  screen.MoveTo(76, 1);
  screen.Write("12345678");
  EXPECT_EQ(Row(screen, 25), "678" + std::string(77, ' '));
  EXPECT_EQ(screen.At(79, 25).background, kRed);
  EXPECT_EQ(Row(screen, 24).substr(0, 5), "above");  // rows outside the area stay
}

TEST(ScreenTest, LineEndOnTheLastRowScrollsOnlyTheArea) {
  Screen screen;
  screen.SetArea(1, 1);
  screen.Write("outside");
  screen.SetArea(2, 3);
  screen.SetBackground(kBlue);
  screen.Write("first");
  screen.LineEnd();
  screen.Write("second");
  screen.LineEnd();
  EXPECT_EQ(Row(screen, 2).substr(0, 6), "second");
  EXPECT_EQ(Row(screen, 3), std::string(80, ' '));
  EXPECT_EQ(screen.At(1, 3).background, kBlue);
  EXPECT_EQ(Row(screen, 1).substr(0, 7), "outside");
}

TEST(ScreenTest, ClearFillsTheAreaWithTheCurrentBackgroundOnly) {
  Screen screen;
  screen.Write("keep");
  screen.SetArea(2, 4);
  screen.SetBackground(kCyan);
  screen.SetTextColour(kYellow);
  screen.Write("gone");
  screen.Clear();
  for (int row = 2; row <= 4; ++row) {
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(screen.At(column, row).ch, U' ');
      ASSERT_EQ(screen.At(column, row).background, kCyan);
    }
  }
  EXPECT_EQ(Row(screen, 1).substr(0, 4), "keep");
  EXPECT_EQ(screen.At(1, 1).background, kBlack);
  EXPECT_EQ(screen.CursorRow(), 2);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

TEST(ScreenTest, SelectingAnAreaWithoutClearingKeepsItsTextAndHomesTheCursor) {
  Screen screen;
  screen.SetArea(13, 24);
  screen.MoveTo(5, 2);
  screen.Write("label");
  screen.SetArea(1, 12);
  screen.SetArea(13, 24);
  EXPECT_EQ(Row(screen, 14).substr(4, 5), "label");
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CursorRow(), 13);
}

TEST(ScreenTest, CellsTakeTheColoursInForceAcrossAreaChanges) {
  Screen screen;
  screen.SetTextColour(kRed, true);
  screen.SetBackground(kCyan);
  screen.SetArea(10, 10);
  screen.Write("x");
  EXPECT_EQ(screen.At(1, 10), (Cell{U'x', kRed, kCyan, true}));
}

TEST(ScreenTest, MovesAreCountedWithinTheAreaAndKeptInsideIt) {
  Screen screen;
  screen.SetArea(13, 24);
  screen.MoveTo(20, 2);
  EXPECT_EQ(screen.CursorRow(), 14);
  EXPECT_EQ(screen.CursorColumn(), 20);
  screen.MoveTo(200, 50);
  EXPECT_EQ(screen.CursorRow(), 24);
  EXPECT_EQ(screen.CursorColumn(), 80);
}

TEST(ScreenTest, Utf8TextTakesOneCellPerCharacter) {
  Screen screen;
  screen.Write("\xC3\xA4\xE2\x82\xAC!");  // a-umlaut, euro sign
  EXPECT_EQ(screen.At(1, 1).ch, U'\u00E4');
  EXPECT_EQ(screen.At(2, 1).ch, U'\u20AC');
  EXPECT_EQ(screen.At(3, 1).ch, U'!');
  EXPECT_EQ(Row(screen, 1).substr(0, 6), "\xC3\xA4\xE2\x82\xAC!");
}

}  // namespace
}  // namespace varlock
