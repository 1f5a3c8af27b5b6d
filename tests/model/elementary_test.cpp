#include "model/elementary.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "rounds_to.hpp"

namespace varlock {
namespace {

using testing::RoundsTo;

constexpr double kQuarterTurn = kPi / 2;

TEST(SafeTan, ReplacesExactlyAQuarterTurn) {
  EXPECT_THAT(SafeTan(kQuarterTurn), RoundsTo("61249"));
}

TEST(SafeTan, UsesArgumentsNextToAQuarterTurnUnchanged) {
  const double below = std::nextafter(kQuarterTurn, 0.0);
  const double above = std::nextafter(kQuarterTurn, 4.0);
  EXPECT_GT(SafeTan(below), 1e15);
  EXPECT_LT(SafeTan(above), -1e15);
}

TEST(SafeTan, OrdinaryAngles) {
  EXPECT_EQ(SafeTan(0), 0);
  EXPECT_NEAR(SafeTan(kPi / 4), 1, 1e-15);
  EXPECT_NEAR(SafeTan(2.0), std::tan(2.0), 1e-15);
}

TEST(SafeTanh, ZeroAndSaturation) {
  EXPECT_EQ(SafeTanh(0), 0);
  EXPECT_NEAR(SafeTanh(35), 1, 1e-15);
  EXPECT_NEAR(SafeTanh(0.5), std::tanh(0.5), 1e-15);
}

TEST(SafeCoshSinh, AtZero) {
  EXPECT_EQ(SafeCosh(0), 1);
  EXPECT_EQ(SafeSinh(0), 0);
  EXPECT_NEAR(SafeCosh(1.5), std::cosh(1.5), 1e-14);
  EXPECT_NEAR(SafeSinh(1.5), std::sinh(1.5), 1e-14);
}

TEST(SafeCoshSinh, ValueAtTheClampIsAbout7point93e14) {
  EXPECT_THAT(SafeCosh(35), RoundsTo("7.930067e14"));
  EXPECT_THAT(SafeSinh(35), RoundsTo("7.930067e14"));
}

struct HyperbolicCase {
  const char* name;
  double (*fn)(double);
  double below_limit;  // an argument under 35 whose value still differs from the value at 35
};

void PrintTo(const HyperbolicCase& c, std::ostream* os) {
  *os << c.name;
}

class HyperbolicClamp : public ::testing::TestWithParam<HyperbolicCase> {};

// Any argument above 35 gives exactly the value at 35, finite however large.
TEST_P(HyperbolicClamp, ArgumentsAbove35GiveTheValueAt35) {
  const auto [name, fn, below_limit] = GetParam();
  const double at_limit = fn(35);
  EXPECT_TRUE(std::isfinite(at_limit));
  for (double x :
       {std::nextafter(35.0, 36.0), 36.0, 1000.0, 1e300, std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(fn(x), at_limit) << "x = " << x;
  }
  // Below the limit the argument is used as it is.
  EXPECT_LT(fn(below_limit), at_limit);
}

INSTANTIATE_TEST_SUITE_P(AllThree, HyperbolicClamp,
                         ::testing::Values(HyperbolicCase{"SafeTanh", &SafeTanh, 18},
                                           HyperbolicCase{"SafeCosh", &SafeCosh, 34.5},
                                           HyperbolicCase{"SafeSinh", &SafeSinh, 34.5}));

}  // namespace
}  // namespace varlock
