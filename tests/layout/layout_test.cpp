#include <gtest/gtest.h>

#include <string>

#include "console/scripted_keys.hpp"
#include "layout/screen_layout.hpp"

namespace varlock {
namespace {

class LayoutTest : public testing::Test {
 protected:
  LayoutTest() : console_(keys_) {}
  const Screen& screen() const { return console_.screen(); }
  ScriptedKeys keys_;
  Console console_;
};

TEST_F(LayoutTest, ClearedRegionsTakeTheirColoursAndOnlyTheirRows) {
  struct Case {
    Region region;
    int first, last, text, background;
  };
  const Case cases[] = {
      {Region::TitleBar, 1, 1, kLightGreen, kBlue},
      {Region::PageArea, 2, 24, kLightCyan, kBlack},
      {Region::PromptLine, 25, 25, kYellow, kRed},
      {Region::PageHeader, 2, 4, kLightGreen, kBlack},
      {Region::PageBody, 5, 24, kLightCyan, kBlack},
      {Region::NotesUpper, 2, 14, kLightCyan, kBlack},
      {Region::NotesDivider, 15, 15, kLightGreen, kBlue},
      {Region::NotesLower, 16, 24, kLightCyan, kBlack},
      {Region::WholeScreen, 1, 25, kLightGrey, kBlack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    console_.SelectArea(1, 25);
    console_.SetBackground(kMagenta);
    console_.Clear();
    SelectRegion(console_, c.region);
    for (int row = 1; row <= 25; ++row) {
      const bool inside = row >= c.first && row <= c.last;
      EXPECT_EQ(screen().At(40, row).background, inside ? c.background : kMagenta) << row;
    }
    EXPECT_EQ(screen().CursorRow(), c.first);
    EXPECT_EQ(screen().CursorColumn(), 1);
    EXPECT_EQ(screen().TextColour(), c.text);
  }
}

TEST_F(LayoutTest, PanelsAreNotClearedWhenSelected) {
  for (Region panel : {Region::InputPanel, Region::ResultsPanel}) {
    console_.SelectArea(1, 25);
    console_.Write(std::string(25 * 80 - 1, 'x'));
    SelectRegion(console_, panel);
    EXPECT_EQ(screen().RowText(12), std::string(80, 'x'));
    EXPECT_EQ(screen().RowText(13), std::string(80, 'x'));
    EXPECT_EQ(screen().CursorRow(), panel == Region::InputPanel ? 1 : 13);
  }
}

TEST_F(LayoutTest, TheWarningLineKeepsTheTextColourAndClearsBlue) {
  SelectRegion(console_, Region::ResultsPanel);
  console_.Write("yellow");
  SelectRegion(console_, Region::WarningLine);
  EXPECT_EQ(screen().TextColour(), kYellow);
  EXPECT_EQ(screen().At(1, 24).background, kBlue);
  EXPECT_EQ(screen().CursorRow(), 24);
}

// The labels themselves are in the pictures of the design screen.
TEST_F(LayoutTest, TheInputPanelLeavesItsValueFieldsBlankAndNothingBelowIt) {
  DrawInputPanel(console_);
  for (int row = 1; row <= 12; ++row) {
    const std::string text = screen().RowText(row);
    EXPECT_EQ(text.substr(28, 7), std::string(7, ' ')) << row;
    EXPECT_EQ(text.substr(70), std::string(10, ' ')) << row;
    EXPECT_EQ(screen().At(80, row).background, kRed) << row;
  }
  EXPECT_EQ(screen().RowText(12), std::string(80, ' '));
  EXPECT_EQ(screen().RowText(13), std::string(80, ' '));
  EXPECT_EQ(screen().At(1, 13).background, kBlack);
}

}  // namespace
}  // namespace varlock
