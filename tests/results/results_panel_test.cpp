#include "results/results_panel.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "console/scripted_keys.hpp"

namespace varlock {
namespace {

class ResultsPanelTest : public testing::Test {
 protected:
  ResultsPanelTest() : console_(keys_) {
    design_.TxPower = 100;
    design_.Frequency = 0.137;
    results_.AntennaQ = 91;
    DrawResultsLabels(console_);
  }
  void Show() { ShowResults(console_, design_, results_); }
  std::string Row(int screen_row) const { return console_.screen().RowText(screen_row); }
  const Cell& At(int column, int row) const { return console_.screen().At(column, row); }

  ScriptedKeys keys_;
  Console console_;
  DesignParameters design_;
  DesignResults results_;
};

TEST_F(ResultsPanelTest, LabelsStandOnTheirRowsWithBlankValueFields) {
  EXPECT_EQ(Row(13), std::string(80, ' '));
  for (std::size_t i = 0; i < kResultsLabelLines.size(); ++i) {
    const std::string label(kResultsLabelLines[i]);
    const int row = 14 + static_cast<int>(i);
    EXPECT_EQ(Row(row), label + std::string(80 - label.size(), ' '));
    EXPECT_EQ(Row(row).substr(19, 8), std::string(8, ' ')) << row;
    EXPECT_EQ(Row(row).substr(65, 6), std::string(6, ' ')) << row;
  }
  EXPECT_EQ(Row(24), std::string(80, ' '));
  EXPECT_EQ(At(2, 14).text, kLightCyan);
  EXPECT_EQ(At(80, 24).background, kBlue);
  EXPECT_EQ(Row(14).substr(29, 8), "micro-H.");
  EXPECT_EQ(Row(14).substr(73, 5), "Watts");
  EXPECT_EQ(Row(23).substr(74, 2), "..");
}

struct WarningCase {
  const char* name;
  double wire_diameter;
  RangeFlag range;
  std::string_view text;
  int background;
  int colour;
  bool blink;
};

class WarningTest : public ResultsPanelTest, public testing::WithParamInterface<WarningCase> {};

TEST_P(WarningTest, TheWarningLineShowsWhatTheDesignCallsFor) {
  const WarningCase& c = GetParam();
  results_.CoilWireDiameter = c.wire_diameter;
  results_.Range = c.range;
  Show();
  EXPECT_EQ(Row(24), std::string(c.text) + std::string(80 - c.text.size(), ' '));
  for (int column : {1, 40, 80}) {
    EXPECT_EQ(At(column, 24).background, c.background);
  }
  if (!c.text.empty()) {
    EXPECT_EQ(At(2, 24).text, c.colour);
    EXPECT_EQ(At(2, 24).blink, c.blink);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Designs, WarningTest,
    testing::Values(WarningCase{"None", 0.9, RangeFlag::Low, "", kBlue, 0, false},
                    WarningCase{"WireOfExactly5mm", 5.0, RangeFlag::Low, "", kBlue, 0, false},
                    WarningCase{"WireJustAbove5mm", 5.0000001, RangeFlag::Low, kWireWarning, kBlack,
                                kLightMagenta, false},
                    WarningCase{"Invalid", 0.9, RangeFlag::High, kInvalidWarning, kCyan, kRed,
                                true},
                    WarningCase{"BothShowOnlyInvalid", 518.9, RangeFlag::High, kInvalidWarning,
                                kCyan, kRed, true}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(ResultsPanelTest, AWarningNeverOutlivesItsDesign) {
  results_.Range = RangeFlag::High;
  Show();
  results_.Range = RangeFlag::Low;
  Show();
  EXPECT_EQ(Row(24), std::string(80, ' '));
  EXPECT_EQ(At(1, 24).background, kBlue);
}

TEST_F(ResultsPanelTest, ValuesAreFormedFromTheResultsAtDisplayTime) {
  results_.RadiatedFraction = 0.00045;
  results_.PeakCoilVoltage = 9114.51;
  results_.CoilInductance = 0.1;  // held at its floor: shows as 0
  results_.TapTurns = -0.5;
  Show();
  EXPECT_EQ(Row(17).substr(65, 6), "   0.0");    // 0.045 W
  EXPECT_EQ(Row(20).substr(65, 6), "   9.1");    // kilovolts
  EXPECT_EQ(Row(22).substr(19, 8), "     1.5");  // 1000 x 0.137 MHz / 91
  EXPECT_EQ(Row(14).substr(19, 8), "       0");
  EXPECT_EQ(Row(19).substr(19, 8), "    -0.5");
  EXPECT_EQ(At(27, 14).text, kYellow);
}

TEST_F(ResultsPanelTest, LongValuesRunOnToTheRightAndAreTidiedAwayLater) {
  results_.CoilInductance = 123456789;  // nine cells: up to column 28
  Show();
  EXPECT_EQ(Row(14).substr(19, 9), "123456789");
  EXPECT_EQ(Row(14).substr(29, 8), "micro-H.");
  results_.CoilInductance = 12345678901.0;  // eleven cells: over the unit text
  Show();
  EXPECT_EQ(Row(14).substr(19, 11), "12345678901");
  EXPECT_EQ(Row(14).substr(30, 7), "icro-H.");
  results_.CoilInductance = 5376;
  Show();
  EXPECT_EQ(Row(14).substr(0, 44),
            std::string(kResultsLabelLines[0]).replace(19, 8, "    5376").substr(0, 44));
  EXPECT_EQ(At(31, 14).text, kLightCyan);
}

TEST_F(ResultsPanelTest, ANonFiniteResultShowsADash) {
  results_.CoilQ = std::nan("");
  results_.AntennaQ = 0;  // the bandwidth divides by it
  Show();
  EXPECT_EQ(Row(18).substr(19, 8), "       -");
  EXPECT_EQ(Row(22).substr(19, 8), "       -");
  EXPECT_EQ(console_.screen().ToString().find("nan"), std::string::npos);
  EXPECT_EQ(console_.screen().ToString().find("inf"), std::string::npos);
}

}  // namespace
}  // namespace varlock
