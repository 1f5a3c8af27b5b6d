#include "results/results_panel.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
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

TEST_F(ResultsPanelTest, BeforeTheFirstEvaluationTheFieldsAndTheWarningLineAreBlank) {
  EXPECT_EQ(Row(13), std::string(80, ' '));
  for (int row = 14; row <= 23; ++row) {
    EXPECT_EQ(Row(row).substr(19, 8), std::string(8, ' ')) << row;
    EXPECT_EQ(Row(row).substr(65, 6), std::string(6, ' ')) << row;
  }
  EXPECT_EQ(Row(24), std::string(80, ' '));
  EXPECT_EQ(At(80, 24).background, kBlue);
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

void PrintTo(const WarningCase& c, std::ostream* os) {
  *os << c.name;
}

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
    testing::Values(WarningCase{"none", 0.9, RangeFlag::Low, "", kBlue, 0, false},
                    WarningCase{"wire of exactly 5 mm", 5.0, RangeFlag::Low, "", kBlue, 0, false},
                    WarningCase{
                        "wire just above 5 mm", 5.0000001, RangeFlag::Low,
                        " Check size of wire on coil. If too large, reduce size of coil former.",
                        kBlack, kLightMagenta, false},
                    WarningCase{"invalid", 0.9, RangeFlag::High,
                                " RESULTS INVALID. Reduce antenna size or reduce frequency.", kCyan,
                                kRed, true}));

TEST_F(ResultsPanelTest, AWarningNeverOutlivesItsDesign) {
  results_.Range = RangeFlag::High;
  Show();
  results_.Range = RangeFlag::Low;
  Show();
  EXPECT_EQ(Row(24), std::string(80, ' '));
  EXPECT_EQ(At(1, 24).background, kBlue);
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
