#include "model/radial_impedance.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "model/elementary.hpp"
#include "model/radial_dc.hpp"
#include "rounds_to.hpp"

namespace varlock {
namespace {

using testing::RoundsTo;

DesignParameters Radials(double count, double length, double diameter, double depth, int soil,
                         double frequency_khz) {
  DesignParameters design;
  design.RadialCount = count;
  design.RadialLength = length;
  design.RadialDiameter = diameter;
  design.BurialDepth = depth;
  design.Frequency = frequency_khz / 1000;
  SetSoil(design, soil);
  return design;
}

// The radial part of one evaluation: the angular frequency, then both stages.
DesignResults Compute(const DesignParameters& design) {
  DesignResults results;
  results.AngularFrequency = 2 * kPi * design.Frequency;
  ComputeRadialDcResistances(design, results);
  ComputeRadialImpedance(design, results);
  return results;
}

struct ImpedanceCase {
  const char* what;
  DesignParameters design;
  const char* system_resistance;
  const char* system_reactance;
  const char* radial_resistance;  // one radial alone
  const char* radial_reactance;
};

void PrintTo(const ImpedanceCase& c, std::ostream* os) {
  *os << c.what;
}

class RadialImpedance : public ::testing::TestWithParam<ImpedanceCase> {};

TEST_P(RadialImpedance, SystemAndOneRadial) {
  const ImpedanceCase c = GetParam();
  const DesignResults results = Compute(c.design);
  EXPECT_THAT(results.RadialSystemResistance, RoundsTo(c.system_resistance)) << c.what;
  EXPECT_THAT(results.RadialSystemReactance, RoundsTo(c.system_reactance)) << c.what;
  const double to_one_radial = results.SingleRadialDcResistance / results.RadialSystemDcResistance;
  EXPECT_THAT(results.RadialSystemResistance * to_one_radial, RoundsTo(c.radial_resistance))
      << c.what;
  EXPECT_THAT(results.RadialSystemReactance * to_one_radial, RoundsTo(c.radial_reactance))
      << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, RadialImpedance,
    ::testing::Values(ImpedanceCase{"thirty radials", Radials(30, 30, 2, 50, 3, 137), "1.5557",
                                    "1.5049", "11.850", "11.463"},
                      ImpedanceCase{"one radial as a star", Radials(1, 30, 2, 50, 3, 137), "11.851",
                                    "11.464", "11.850", "11.463"},
                      ImpedanceCase{"short radials in poor soil, capacitive",
                                    Radials(4, 3, 1, 10, 5, 10), "141.73", "-0.63338", "416.89",
                                    "-1.8631"},
                      ImpedanceCase{"long radials in good soil, hyperbolic functions clamped",
                                    Radials(120, 200, 2, 50, 1, 500), "0.82695", "0.80019",
                                    "15.418", "14.919"}));

TEST(RadialImpedance, ApproachesTheDcResistanceAtOneHertz) {
  const DesignResults results = Compute(Radials(30, 30, 2, 50, 3, 0.001));
  EXPECT_THAT(results.RadialSystemResistance, RoundsTo("1.0797"));
  EXPECT_NEAR(results.RadialSystemResistance, results.RadialSystemDcResistance, 1e-6);
  EXPECT_LT(std::fabs(results.RadialSystemReactance), 0.0001);
}

}  // namespace
}  // namespace varlock
