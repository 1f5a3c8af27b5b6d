#include "model/wire_resistance.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "rounds_to.hpp"

namespace varlock {
namespace {

using testing::RoundsTo;

struct BoundCase {
  double bound;
  const char* just_below;  // from the lower piece
  const char* at_bound;    // from the upper piece
};

void PrintTo(const BoundCase& c, std::ostream* os) {
  *os << "x = " << c.bound;
}

class SkinEffectBound : public ::testing::TestWithParam<BoundCase> {};

// The pieces do not join exactly; each bound belongs to the upper piece.
TEST_P(SkinEffectBound, StepsBetweenPieces) {
  const BoundCase c = GetParam();
  EXPECT_THAT(SkinEffectRatio(std::nextafter(c.bound, 0.0)), RoundsTo(c.just_below));
  EXPECT_THAT(SkinEffectRatio(c.bound), RoundsTo(c.at_bound));
}

INSTANTIATE_TEST_SUITE_P(FourBounds, SkinEffectBound,
                         ::testing::Values(BoundCase{1, "1.0208333", "1.0212160"},
                                           BoundCase{2, "1.2665240", "1.2656472"},
                                           BoundCase{3, "1.7687893", "1.7689945"},
                                           BoundCase{4, "2.2741680", "2.2735346"}));

struct RatioCase {
  double x;
  const char* ratio;
};

void PrintTo(const RatioCase& c, std::ostream* os) {
  *os << "x = " << c.x;
}

class SkinEffectInside : public ::testing::TestWithParam<RatioCase> {};

TEST_P(SkinEffectInside, FollowsItsPiece) {
  EXPECT_THAT(SkinEffectRatio(GetParam().x), RoundsTo(GetParam().ratio));
}

INSTANTIATE_TEST_SUITE_P(EachPiece, SkinEffectInside,
                         ::testing::Values(RatioCase{0, "1.0000000"}, RatioCase{0.5, "1.0013021"},
                                           RatioCase{1.5, "1.0972504"}, RatioCase{2.5, "1.5048641"},
                                           RatioCase{3.5, "2.0242621"}, RatioCase{5, "2.7703901"},
                                           RatioCase{10, "5.2614964"}));

TEST(SkinEffectRatio, GrowsAboutAsHalfTheRatioForThickWires) {
  EXPECT_NEAR(SkinEffectRatio(1000) / 500, 1, 1e-3);
}

struct WireCase {
  double length_m;
  double diameter_mm;
  double frequency_mhz;
  const char* ohms;
};

void PrintTo(const WireCase& c, std::ostream* os) {
  *os << c.length_m << " m of " << c.diameter_mm << " mm at " << c.frequency_mhz << " MHz";
}

class WireRf : public ::testing::TestWithParam<WireCase> {};

TEST_P(WireRf, Resistance) {
  const WireCase c = GetParam();
  EXPECT_THAT(WireRfResistance(c.length_m, c.diameter_mm, c.frequency_mhz), RoundsTo(c.ohms));
}

INSTANTIATE_TEST_SUITE_P(
    Examples, WireRf,
    ::testing::Values(WireCase{10, 1, 0.1357, "0.364382"},  // ten metres of 1 mm wire
                      WireCase{10, 1, 0, "0.2200000"},      // direct current
                      WireCase{30, 2, 0.137, "0.50642"}));  // a 30 m radial of 2 mm wire

// At 135.7 kHz a 1 mm wire is 2.787 skin depths in radius.
TEST(WireRfResistance, SkinEffectOfTheWorkedExample) {
  EXPECT_THAT(WireRfResistance(10, 1, 0.1357) / WireRfResistance(10, 1, 0), RoundsTo("1.656280"));
}

TEST(WireRfResistance, ScalesLinearlyWithLength) {
  const double ten_metres = WireRfResistance(10, 1, 0.1357);
  for (double length : {0.5, 3.0, 20.0, 1000.0}) {
    EXPECT_DOUBLE_EQ(WireRfResistance(length, 1, 0.1357), ten_metres * length / 10) << length;
  }
}

}  // namespace
}  // namespace varlock
