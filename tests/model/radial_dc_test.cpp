#include "model/radial_dc.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include "rounds_to.hpp"

namespace varlock {
namespace {

using testing::RoundsTo;

DesignParameters Radials(double count, double length, double diameter, double depth, int soil) {
  DesignParameters design;
  design.RadialCount = count;
  design.RadialLength = length;
  design.RadialDiameter = diameter;
  design.BurialDepth = depth;
  SetSoil(design, soil);
  return design;
}

DesignResults Compute(const DesignParameters& design) {
  DesignResults results;
  ComputeRadialDcResistances(design, results);
  return results;
}

double StarToSingle(const DesignResults& results) {
  return results.RadialSystemDcResistance / results.SingleRadialDcResistance;
}

TEST(RadialDc, ThirtyRadials) {
  const DesignResults results = Compute(Radials(30, 30, 2, 50, 3));
  EXPECT_THAT(results.SingleRadialDcResistance, RoundsTo("8.2244"));
  EXPECT_THAT(results.RadialSystemDcResistance, RoundsTo("1.0797"));
  EXPECT_THAT(StarToSingle(results), RoundsTo("0.13128"));
  EXPECT_EQ(results.Range, RangeFlag::Low);
}

// The star's constant 1.785 is not 1 + pi/4, so one radial as a star differs
// slightly from one radial alone.
TEST(RadialDc, OneRadialAsAStar) {
  const DesignResults results = Compute(Radials(1, 30, 2, 50, 3));
  EXPECT_THAT(results.SingleRadialDcResistance, RoundsTo("8.2244"));
  EXPECT_THAT(results.RadialSystemDcResistance, RoundsTo("8.2248"));
  EXPECT_THAT(StarToSingle(results), RoundsTo("1.00005"));
}

struct RatioCase {
  const char* what;
  DesignParameters design;
  const char* ratio;
};

void PrintTo(const RatioCase& c, std::ostream* os) {
  *os << c.what;
}

class StarRatio : public ::testing::TestWithParam<RatioCase> {};

TEST_P(StarRatio, SystemOverSingleRadial) {
  EXPECT_THAT(StarToSingle(Compute(GetParam().design)), RoundsTo(GetParam().ratio))
      << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Examples, StarRatio,
                         ::testing::Values(RatioCase{"short radials in poor soil",
                                                     Radials(4, 3, 1, 10, 5), "0.33997"},
                                           RatioCase{"long radials in good soil",
                                                     Radials(120, 200, 2, 50, 1), "0.053635"}));

TEST(RadialDc, FractionalCountIsUsedUnrounded) {
  const double two = Compute(Radials(2, 30, 2, 50, 3)).RadialSystemDcResistance;
  const double two_and_a_half = Compute(Radials(2.5, 30, 2, 50, 3)).RadialSystemDcResistance;
  const double three = Compute(Radials(3, 30, 2, 50, 3)).RadialSystemDcResistance;
  EXPECT_LT(two_and_a_half, two);
  EXPECT_GT(two_and_a_half, three);
}

struct DepthCase {
  double length_m;  // of 2 mm radials 50 mm deep: 2L must exceed e x 10 mm
  RangeFlag range;
};

void PrintTo(const DepthCase& c, std::ostream* os) {
  *os << c.length_m << " m radials";
}

class RadialsForTheirDepth : public ::testing::TestWithParam<DepthCase> {};

TEST_P(RadialsForTheirDepth, TooShortIsOutOfRange) {
  EXPECT_EQ(Compute(Radials(30, GetParam().length_m, 2, 50, 3)).Range, GetParam().range)
      << GetParam().length_m;
}

INSTANTIATE_TEST_SUITE_P(AroundTheLimit, RadialsForTheirDepth,
                         ::testing::Values(DepthCase{0.001, RangeFlag::High},
                                           DepthCase{0.0135, RangeFlag::High},
                                           DepthCase{0.0136, RangeFlag::Low},
                                           DepthCase{30, RangeFlag::Low}));

TEST(RadialDc, NeverClearsAHighRange) {
  DesignResults results;
  results.Range = RangeFlag::High;
  ComputeRadialDcResistances(Radials(30, 30, 2, 50, 3), results);
  EXPECT_EQ(results.Range, RangeFlag::High);
}

}  // namespace
}  // namespace varlock
