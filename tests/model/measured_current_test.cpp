#include "model/measured_current.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/evaluate_design.hpp"
#include "rounds_to.hpp"
#include "worked_designs.hpp"

namespace varlock {
namespace {

using testing::RoundsTo;

// The worked design at 100 W has a radiation resistance of 0.023216 ohm and
// a total resistance of 51.555 ohm, so the model's own current is 1.3927 A.
// Worked by hand for 1.2 A measured:
//   radiated 1.2^2 x 0.023216 = 33.43 mW; ERP x 3 / 1.64 = 61.15 mW; EIRP x 3 = 100.3 mW
//   implied 100 / 1.44 = 69.44 ohm, 17.89 ohm more than the model's
//   efficiency 0.03343 / 100 = 3.343e-4: 1 W EMRP from 2991 W, 1 W EIRP from 997.1 W
TEST(MeasuredCurrent, GivesTheWorkedDesignsFiguresByHand) {
  const DesignParameters design = testing::WorkedDesign();
  DesignResults results;
  EvaluateDesign(design, results);
  const MeasuredCurrent m = AtMeasuredCurrent(design, results, 1.2);
  EXPECT_EQ(m.current, 1.2);
  EXPECT_THAT(m.radiated_power * 1000, RoundsTo("33.43"));
  EXPECT_THAT(m.radiated[0] * 1000, RoundsTo("33.43"));
  EXPECT_THAT(m.radiated[1] * 1000, RoundsTo("61.15"));
  EXPECT_THAT(m.radiated[2] * 1000, RoundsTo("100.3"));
  EXPECT_THAT(m.implied_resistance, RoundsTo("69.44"));
  EXPECT_THAT(m.model_resistance, RoundsTo("51.555"));
  EXPECT_THAT(m.unaccounted_loss, RoundsTo("17.89"));
  EXPECT_THAT(m.efficiency * 1e4, RoundsTo("3.343"));
  EXPECT_THAT(TransmitterPowerAtLimit(m, *FindRadiatedFigure("emrp"), 1), RoundsTo("2991"));
  EXPECT_THAT(TransmitterPowerAtLimit(m, *FindRadiatedFigure("eirp"), 1), RoundsTo("997.1"));
}

TEST(MeasuredCurrent, AtTheModelsOwnCurrentAgreesWithTheModel) {
  for (const DesignParameters& design : {testing::WorkedDesign(), testing::SecondDesign(500)}) {
    DesignResults results;
    EvaluateDesign(design, results);
    const MeasuredCurrent m = AtMeasuredCurrent(design, results, results.AntennaCurrent);
    EXPECT_NEAR(m.unaccounted_loss, 0, 1e-9 * results.TotalResistance);
    const auto modelled = RadiatedFigures(design, results);
    for (std::size_t i = 0; i < modelled.size(); ++i) {
      EXPECT_NEAR(m.radiated[i], modelled[i], modelled[i] * 1e-12);
      const RadiatedFigure& figure = kRadiatedFigures[i];
      EXPECT_NEAR(TransmitterPowerAtLimit(m, figure, 1),
                  TransmitterPowerAtLimit(results, figure, 1), 1e-9 * design.TxPower);
    }
  }
}

TEST(MeasuredCurrent, MoreCurrentThanTheModelsMeansLessLossThanItHas) {
  const DesignParameters design = testing::WorkedDesign();
  DesignResults results;
  EvaluateDesign(design, results);
  const MeasuredCurrent m = AtMeasuredCurrent(design, results, 2);
  EXPECT_THAT(m.implied_resistance, RoundsTo("25"));
  EXPECT_LT(m.unaccounted_loss, 0);
  // The limit is reached at the transmitter power whose current radiates it.
  const double power = TransmitterPowerAtLimit(m, *FindRadiatedFigure("erp"), 5);
  const double current = std::sqrt(power / m.implied_resistance);
  EXPECT_NEAR(current * current * results.RadiationResistance * 3 / 1.64, 5, 1e-9);
}

TEST(MeasuredCurrent, OnlyAPositiveFiniteCurrentIsMeasured) {
  for (const double amperes : {1e-9, 0.135, 1.4, 1e6}) EXPECT_TRUE(IsMeasuredCurrent(amperes));
  for (const double amperes : {0.0, -0.0, -1.4, std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_FALSE(IsMeasuredCurrent(amperes)) << amperes;
  }
}

}  // namespace
}  // namespace varlock
