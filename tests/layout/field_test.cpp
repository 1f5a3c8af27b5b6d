#include "layout/field.hpp"

#include <gtest/gtest.h>

#include <string>

#include "console/scripted_keys.hpp"

namespace varlock {
namespace {

constexpr std::string_view kLabels = " T. Top length, metres .....              N. Number";

class FieldTest : public testing::Test {
 protected:
  FieldTest() : console_(keys_) {
    console_.SelectArea(1, 12);
    console_.SetBackground(kRed);
    console_.SetTextColour(kLightCyan);
    console_.MoveTo(1, 3);
    console_.Write(kLabels);
    console_.SetTextColour(kYellow);
  }
  void Write(double value, int decimals = 1, int last_column = 41) {
    WriteField(console_, value, FieldPlace{29, 3, 7, decimals, last_column}, kLabels, kLightCyan);
  }
  std::string Row() const { return console_.screen().RowText(3); }

  ScriptedKeys keys_;
  Console console_;
};

TEST_F(FieldTest, AShorterValueGivesTheOverflowCellsBackToTheLabelLine) {
  Write(1234567.8);
  EXPECT_EQ(Row().substr(28, 9), "1234567.8");
  Write(5);
  EXPECT_EQ(Row().substr(28, 9), "    5.0  ");
  EXPECT_EQ(Row().substr(0, kLabels.size()),
            std::string(kLabels).substr(0, 28) + "    5.0" + std::string(kLabels).substr(35));
  EXPECT_EQ(console_.screen().At(36, 3).text, kLightCyan);
  EXPECT_EQ(console_.screen().At(36, 3).background, kRed);
}

TEST_F(FieldTest, OverflowOverLabelTextIsUndoneWithTheLabelText) {
  Write(123456789012345.0, 0, 60);  // runs over the label text behind the field
  EXPECT_EQ(Row().substr(28, 15), "123456789012345");
  Write(7, 0, 60);
  EXPECT_EQ(Row().substr(0, kLabels.size()),
            std::string(kLabels).substr(0, 28) + "      7" + std::string(kLabels).substr(35));
  EXPECT_EQ(console_.screen().At(43, 3).text, kLightCyan);
}

TEST_F(FieldTest, AValueNeverRunsPastItsLastColumn) {
  Write(1e40, 1);
  const std::string text = FieldText(1e40, FieldPlace{29, 3, 7, 1, 41});
  EXPECT_LE(text.size(), 13u);
  EXPECT_DOUBLE_EQ(std::stod(text), 1e40);
  EXPECT_EQ(Row().substr(28, text.size()), text);
  EXPECT_EQ(Row().substr(41, 10), std::string(kLabels).substr(41, 10));
}

TEST_F(FieldTest, ExponentFormStillFillsTheFieldWidth) {
  const std::string text = FieldText(12345678901.0, FieldPlace{71, 3, 7, 0, 80});
  EXPECT_EQ(text.size(), 10u);
  EXPECT_NEAR(std::stod(text), 12345678901.0, 1e6);
}

TEST_F(FieldTest, ANonFiniteValueShowsADash) {
  Write(1.0 / 0.0);
  EXPECT_EQ(Row().substr(28, 7), "      -");
}

}  // namespace
}  // namespace varlock
