#include "model/radiated_power.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "model/evaluate_design.hpp"
#include "worked_designs.hpp"

namespace varlock {
namespace {

// The worked design at another transmitter power.
DesignParameters WorkedDesign(double power) {
  DesignParameters design = testing::WorkedDesign();
  design.TxPower = power;
  return design;
}

struct FigureCase {
  const char* kind;
  double per_radiated_watt;  // from the directivities: 3 and 1.64
  double worked_milliwatts;  // of the worked design at 100 W, to the microwatt
};

void PrintTo(const FigureCase& c, std::ostream* os) {
  *os << c.kind;
}

class RadiatedPowerFigure : public ::testing::TestWithParam<FigureCase> {};

TEST_P(RadiatedPowerFigure, IsThePowerRadiatedByItsFactor) {
  const FigureCase& c = GetParam();
  const RadiatedFigure* figure = FindRadiatedFigure(c.kind);
  ASSERT_NE(figure, nullptr);
  EXPECT_DOUBLE_EQ(figure->per_radiated_watt, c.per_radiated_watt);

  const DesignParameters design = WorkedDesign(100);
  DesignResults results;
  EvaluateDesign(design, results);
  const auto figures = RadiatedFigures(design, results);
  const std::size_t place = static_cast<std::size_t>(figure - kRadiatedFigures.data());
  EXPECT_NEAR(figures[place] * 1000, c.worked_milliwatts, 0.0005);
}

TEST_P(RadiatedPowerFigure, ReachesTheLimitAtTheTransmitterPowerFound) {
  const RadiatedFigure& figure = *FindRadiatedFigure(GetParam().kind);
  for (const double limit : {0.5, 1.0, 5.0}) {
    DesignResults results;
    EvaluateDesign(WorkedDesign(100), results);
    const double power = TransmitterPowerAtLimit(results, figure, limit);
    const DesignParameters at_limit = WorkedDesign(power);
    EvaluateDesign(at_limit, results);
    const std::size_t place = static_cast<std::size_t>(&figure - kRadiatedFigures.data());
    EXPECT_NEAR(RadiatedFigures(at_limit, results)[place], limit, limit * 1e-12)
        << limit << " W at " << power << " W";
  }
}

INSTANTIATE_TEST_SUITE_P(ThreeKinds, RadiatedPowerFigure,
                         ::testing::Values(FigureCase{"emrp", 1, 45.031},
                                           FigureCase{"erp", 1.829268292682927, 82.374},
                                           FigureCase{"eirp", 3, 135.093}));

TEST(RadiatedPower, UnknownKindsAndADesignThatRadiatesNothing) {
  EXPECT_EQ(FindRadiatedFigure("EIRP"), nullptr);
  EXPECT_EQ(FindRadiatedFigure("dbw"), nullptr);
  DesignResults silent;
  silent.RadiatedFraction = 0;
  EXPECT_FALSE(std::isfinite(TransmitterPowerAtLimit(silent, kRadiatedFigures[2], 1)));
}

}  // namespace
}  // namespace varlock
