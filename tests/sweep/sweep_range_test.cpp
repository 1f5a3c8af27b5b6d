#include "sweep/sweep_range.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace varlock {
namespace {

struct RangeCase {
  const char* text;
  std::vector<double> values;
};

void PrintTo(const RangeCase& c, std::ostream* os) {
  *os << c.text;
}

class SweepSteps : public ::testing::TestWithParam<RangeCase> {};

TEST_P(SweepSteps, AreTheDecimalsTheyName) {
  const RangeCase& c = GetParam();
  std::string error;
  const SweepRange range = SweepRange::Parse(c.text, error);
  EXPECT_EQ(error, "");
  ASSERT_EQ(range.count(), c.values.size());
  for (std::size_t i = 0; i < c.values.size(); ++i) {
    EXPECT_EQ(range.ValueAt(i), c.values[i]) << "step " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    LinearAndGeometric, SweepSteps,
    ::testing::Values(
        RangeCase{"1:5:1", {1, 2, 3, 4, 5}},
        RangeCase{"0:1:0.1", {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1}},
        RangeCase{"-1:1:.5", {-1, -0.5, 0, 0.5, 1}}, RangeCase{"10:0:-2.5", {10, 7.5, 5, 2.5, 0}},
        RangeCase{"1:2:0.3", {1, 1.3, 1.6, 1.9}}, RangeCase{"5:5:1", {5}}, RangeCase{"5:5:-1", {5}},
        RangeCase{"1e-3:3E-3:+1e-3", {0.001, 0.002, 0.003}},
        RangeCase{"135.7:136.1:0.1", {135.7, 135.8, 135.9, 136, 136.1}},
        // More digits than a decimal step holds: stepped in doubles.
        RangeCase{"0.1234567890123456789:1:0.5",
                  {0.1234567890123456789, 0.1234567890123456789 + 0.5}},
        RangeCase{"50:400:*2", {50, 100, 200, 400}}, RangeCase{"100:1000:*10", {100, 1000}},
        RangeCase{"1:2:*1.1", {1, 1.1, 1.21, 1.331, 1.4641, 1.61051, 1.771561, 1.9487171}},
        RangeCase{"137:137:*2", {137}},
        // One point, whatever the step.
        RangeCase{"1:1:0", {1}}, RangeCase{"137:137:*0.5", {137}},
        // Across the whole range of doubles, without overflow.
        RangeCase{"-1.7e308:1.7e308:1e308", {-1.7e308, -7e307, 3e307, 1.3e308}},
        // Decimals far finer than the step still step exactly.
        RangeCase{"1e-30:0.35:0.1", {1e-30, 0.1, 0.2, 0.3}}));

TEST(SweepRange, CountsAGeometricSweepOverHundredsOfDecades) {
  std::string error;
  const SweepRange range = SweepRange::Parse("1e-300:1e300:*1e10", error);
  EXPECT_EQ(error, "");
  ASSERT_EQ(range.count(), 61u);
  EXPECT_EQ(range.ValueAt(30), 1);
  EXPECT_EQ(range.ValueAt(60), 1e300);
}

TEST(SweepRange, NeverStepsToANegativeZero) {
  for (const char* text : {"-0:1:1", "-1:1:1", "1:-1:-1", "-0:-0:1"}) {
    std::string error;
    const SweepRange range = SweepRange::Parse(text, error);
    ASSERT_EQ(error, "") << text;
    for (std::size_t i = 0; i < range.count(); ++i) {
      EXPECT_FALSE(std::signbit(range.ValueAt(i)) && range.ValueAt(i) == 0) << text << " " << i;
    }
  }
}

struct RefusedCase {
  const char* text;
  const char* error;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
  *os << c.text;
}

class RefusedSweep : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedSweep, SaysWhatIsWrongAndWhatWouldDo) {
  std::string error;
  const SweepRange range = SweepRange::Parse(GetParam().text, error);
  EXPECT_EQ(range.count(), 0u);
  EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    BadRanges, RefusedSweep,
    ::testing::Values(
        RefusedCase{"1:2", "a sweep is FROM:TO:STEP or FROM:TO:*FACTOR"},
        RefusedCase{"1:2:3:4", "a sweep is FROM:TO:STEP or FROM:TO:*FACTOR"},
        RefusedCase{"a:2:1",
                    "\"a\" is not a number such as 137, 0.5 or 1e3; a sweep is FROM:TO:STEP or "
                    "FROM:TO:*FACTOR"},
        RefusedCase{"1:2:*",
                    "\"\" is not a number such as 137, 0.5 or 1e3; a sweep is FROM:TO:STEP or "
                    "FROM:TO:*FACTOR"},
        RefusedCase{"1:inf:1",
                    "\"inf\" is not a number such as 137, 0.5 or 1e3; a sweep is FROM:TO:STEP or "
                    "FROM:TO:*FACTOR"},
        RefusedCase{"1:1e999:1", "\"1e999\" is too large a number"},
        RefusedCase{"1:2:0", "a step of 0 never reaches TO; give a step such as 1 or 0.5"},
        RefusedCase{"1:2:-0", "a step of 0 never reaches TO; give a step such as 1 or 0.5"},
        RefusedCase{"1:2:-1", "a step of -1 moves away from 2; from 1 the step is positive"},
        RefusedCase{"2:1:0.5", "a step of 0.5 moves away from 1; from 2 the step is negative"},
        RefusedCase{"1:100:*1",
                    "a factor of 1 never grows; a geometric sweep multiplies by a factor above 1, "
                    "such as *2 or *1.1"},
        RefusedCase{"1:100:*0.5",
                    "a factor of 0.5 never grows; a geometric sweep multiplies by a factor above "
                    "1, such as *2 or *1.1"},
        RefusedCase{"0:100:*2", "a geometric sweep starts from a value above 0, not 0"},
        RefusedCase{"100:1:*2",
                    "a factor of 2 moves away from 1; a geometric sweep rises from FROM up to TO"},
        RefusedCase{"1:10000001:1", "makes 10000001 designs; a sweep makes at most 10000000"},
        RefusedCase{"0:1:1e-300", "makes about 1e+300 designs; a sweep makes at most 10000000"},
        RefusedCase{"130:140:1e-300", "makes about 1e+301 designs; a sweep makes at most 10000000"},
        RefusedCase{"1:2:*1.0000000000001",
                    "makes 6937016409073 designs; a sweep makes at most 10000000"}));

}  // namespace
}  // namespace varlock
