#include "model/medhurst_coil.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/evaluate_design.hpp"
#include "rounds_to.hpp"
#include "worked_designs.hpp"

namespace varlock {
namespace {

using testing::RoundsTo;
using testing::WorkedDesign;

struct FactorCase {
  double wire_over_pitch;
  double length_over_diameter;
  double factor;
};

// Cells of Medhurst's table, points between them, and the ends of each axis.
constexpr FactorCase kFactorCases[] = {
    {0.7, 1.0, 2.47},     // a cell
    {1.0, 0.0, 5.31},     // the closest-wound, flattest corner
    {0.0, 4.0, 1.00},     // wires far apart: no proximity loss
    {0.5, 10.0, 1.83},    // the last finite column
    {0.7, 1.5, 2.395},    // halfway between 1 and 2 along a row
    {0.75, 1.0, 2.82},    // halfway between two rows
    {0.8, 20.0, 2.7325},  // halfway from 10 to endless, in diameter over length
    {0.8, 1e12, 2.815},   // endless
    {1.5, 0.0, 5.31},     // wire over pitch beyond 1 held at 1
    {0.5, -1.0, 1.44},    // a negative length held at 0
};

TEST(MedhurstProximityFactor, ReadsAndInterpolatesHisTable) {
  for (const FactorCase& c : kFactorCases) {
    EXPECT_NEAR(MedhurstProximityFactor(c.wire_over_pitch, c.length_over_diameter), c.factor, 1e-9)
        << c.wire_over_pitch << " " << c.length_over_diameter;
  }
}

// A coil that is no number, as a design with no turns gives, has no factor
// (and reads nothing outside the table).
TEST(MedhurstProximityFactor, IsNoNumberForACoilThatIsNone) {
  constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(std::isnan(MedhurstProximityFactor(kNone, 1)));
  EXPECT_TRUE(std::isnan(MedhurstProximityFactor(0.7, kNone)));
}

TEST(MedhurstQBound, IsFiftyTimesTheDiameterInCentimetresTimesRootF) {
  EXPECT_DOUBLE_EQ(MedhurstQBound(200, 0.16), 50 * 20 * 0.4);
}

// The worked coil by hand: 229.56 turns of 0.92408 mm wire on a 300 x 200 mm
// former, wire over pitch 0.92408 x 229.56 / 300 = 0.7071, length over
// diameter 300 / 200.924 = 1.4931. Along the row of 0.7, 2.47 - 0.4931 x
// 0.15 = 2.3960; of 0.8, 3.17 - 0.4931 x 0.43 = 2.9580; at 0.7071, 2.3960 +
// 0.071 x 0.5620 = 2.4359. The wire's skin-effect resistance is the design's
// 7.9318 ohms over (1 + sqrt 0.137) = 1.37014: 5.7891 ohms, so 14.102 ohms
// at Medhurst's factor and Q = 4627.6 / 14.102 = 328.2, under his bound of
// 50 x 20.092 x 0.37014 = 371.8 (the design's own Q is 583).
TEST(EvaluateMedhurstCoil, WorkedCoilByHand) {
  const DesignParameters design = WorkedDesign();
  DesignResults results;
  EvaluateDesign(design, results);
  const MedhurstCoil coil = EvaluateMedhurstCoil(design, results);
  EXPECT_THAT(coil.proximity_factor, RoundsTo("2.436"));
  EXPECT_THAT(coil.q_bound, RoundsTo("371.8"));
  EXPECT_THAT(coil.q, RoundsTo("328.2"));
  EXPECT_THAT(coil.resistance, RoundsTo("14.10"));
  // The budget: 51.555 - 7.932 + 14.102 = 57.725 ohms in all; 100 W then
  // drives 1.3162 A and radiates 23.216 mohm x 1.3162^2 = 40.22 mW, 11 %
  // less than the design's 45.03 mW.
  EXPECT_THAT(coil.total_resistance, RoundsTo("57.72"));
  EXPECT_THAT(coil.antenna_current, RoundsTo("1.3162"));
  EXPECT_THAT(coil.radiated_fraction * design.TxPower * 1000, RoundsTo("40.22"));
  EXPECT_THAT(coil.coil_loss_fraction, RoundsTo("0.2443"));
  EXPECT_THAT(coil.peak_coil_voltage, RoundsTo("8614"));
}

// At 475 kHz the table's Q would exceed the bound, which then holds.
TEST(EvaluateMedhurstCoil, QHeldAtTheBound) {
  DesignParameters design = WorkedDesign();
  design.Frequency = 0.475;
  DesignResults results;
  EvaluateDesign(design, results);
  const MedhurstCoil coil = EvaluateMedhurstCoil(design, results);
  const double table_q =
      results.TuningReactance /
      (results.CoilResistance / (1 + std::sqrt(design.Frequency)) * coil.proximity_factor);
  EXPECT_GT(table_q, coil.q_bound);
  EXPECT_DOUBLE_EQ(coil.q, coil.q_bound);
  EXPECT_DOUBLE_EQ(coil.resistance, results.TuningReactance / coil.q_bound);
}

}  // namespace
}  // namespace varlock
