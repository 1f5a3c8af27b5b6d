#include "model/antenna_capacitance.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include "rounds_to.hpp"

namespace varlock {
namespace {

using testing::RoundsTo;

// T = 31 m, H = 10 m, V = 12 m, J = 2 mm, U = 300 mm over average soil.
DesignParameters ExampleAntenna() {
  DesignParameters design;
  design.TopLength = 31;
  design.TopHeight = 10;
  design.FeederLength = 12;
  design.WireDiameter = 2;
  design.FeederSpacing = 300;
  SetSoil(design, 3);
  return design;
}

DesignResults Compute(const DesignParameters& design) {
  DesignResults results;
  ComputeAntennaCapacitance(design, results);
  return results;
}

TEST(AntennaCapacitance, WorkedExample) {
  const DesignResults results = Compute(ExampleAntenna());
  EXPECT_THAT(results.GeometricCapacitance, RoundsTo("248.5216"));
  EXPECT_THAT(results.OtherGroundLossResistance, RoundsTo("40.2380"));
  EXPECT_EQ(results.Range, RangeFlag::Low);
}

TEST(AntennaCapacitance, LongerFeederLowersTheCapacitance) {
  DesignParameters design = ExampleAntenna();
  design.FeederLength = 20;
  const DesignResults results = Compute(design);
  EXPECT_THAT(results.GeometricCapacitance, RoundsTo("218.8863"));
  EXPECT_THAT(results.OtherGroundLossResistance, RoundsTo("45.6858"));
}

struct SoilCase {
  int soil_type;
  const char* ohms;
};

void PrintTo(const SoilCase& c, std::ostream* os) {
  *os << "soil type " << c.soil_type;
}

class OtherGroundLoss : public ::testing::TestWithParam<SoilCase> {};

TEST_P(OtherGroundLoss, ProportionalToSoilResistivity) {
  DesignParameters design = ExampleAntenna();
  SetSoil(design, GetParam().soil_type);
  const DesignResults results = Compute(design);
  EXPECT_THAT(results.OtherGroundLossResistance, RoundsTo(GetParam().ohms));
}

INSTANTIATE_TEST_SUITE_P(FiveSoils, OtherGroundLoss,
                         ::testing::Values(SoilCase{1, "10.0595"}, SoilCase{2, "20.1190"},
                                           SoilCase{3, "40.2380"}, SoilCase{4, "100.5949"},
                                           SoilCase{5, "241.4277"}));

struct GeometryCase {
  const char* what;
  double top_length, top_height, feeder_length, wire_diameter, feeder_spacing;
};

void PrintTo(const GeometryCase& c, std::ostream* os) {
  *os << c.what;
}

class DegenerateGeometry : public ::testing::TestWithParam<GeometryCase> {};

// A potential sum that is not positive marks the design out of range.
TEST_P(DegenerateGeometry, SetsRangeHigh) {
  const GeometryCase c = GetParam();
  DesignParameters design = ExampleAntenna();
  design.TopLength = c.top_length;
  design.TopHeight = c.top_height;
  design.FeederLength = c.feeder_length;
  design.WireDiameter = c.wire_diameter;
  design.FeederSpacing = c.feeder_spacing;
  EXPECT_EQ(Compute(design).Range, RangeFlag::High) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Geometries, DegenerateGeometry,
                         ::testing::Values(GeometryCase{"wire thicker than 4000 times the height",
                                                        100, 0.1, 12, 1000, 300},
                                           GeometryCase{"short top over a widely spaced feeder",
                                                        0.01, 0.1, 0.01, 2, 100000}));

TEST(AntennaCapacitance, NeverClearsAHighRange) {
  DesignResults results;
  results.Range = RangeFlag::High;
  ComputeAntennaCapacitance(ExampleAntenna(), results);
  EXPECT_EQ(results.Range, RangeFlag::High);
}

}  // namespace
}  // namespace varlock
