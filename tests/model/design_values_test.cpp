#include "model/design_values.hpp"

#include <gtest/gtest.h>

#include <string>

namespace varlock {
namespace {

struct StoreCase {
  std::string name;
  char letter;
  double typed;
  double held;
};

void PrintTo(const StoreCase& c, std::ostream* os) {
  *os << c.name;
}

class StoredValueTest : public testing::TestWithParam<StoreCase> {};

TEST_P(StoredValueTest, FollowsTheEntryRules) {
  const StoreCase& c = GetParam();
  DesignParameters design;
  const DesignValue& value = *FindDesignValue(c.letter);
  SetDesignValue(design, value, c.typed);
  EXPECT_EQ(design.*value.field, c.held);
}

INSTANTIATE_TEST_SUITE_P(Values, StoredValueTest,
                         testing::Values(StoreCase{"TopAsTyped", 'T', 31, 31},
                                         StoreCase{"TopRaised", 'T', 0, 0.01},
                                         StoreCase{"HeightRaised", 'H', -4, 0.1},
                                         StoreCase{"RadialCountRaisedNotRounded", 'N', 0.5, 1},
                                         StoreCase{"RadialCountKeptUnrounded", 'N', 4.4, 4.4},
                                         StoreCase{"DepthRaised", 'B', 0.1, 0.2},
                                         StoreCase{"WireHasNoLimit", 'J', -3, -3},
                                         StoreCase{"FrequencyToMegahertz", 'F', 137, 137.0 / 1000},
                                         StoreCase{"PowerMayBeZero", 'P', 0, 0}),
                         [](const testing::TestParamInfo<StoreCase>& param) {
                           return param.param.name;
                         });

TEST(DesignValuesTest, TheSoilDigitSetsTheSoilConstants) {
  DesignParameters design;
  SetDesignValue(design, *FindDesignValue('S'), 4);
  EXPECT_EQ(design.SoilType, 4);
  EXPECT_EQ(design.SoilResistivity, 250);
  EXPECT_EQ(design.SoilPermittivity, 10);
  EXPECT_EQ(TypedValue(design, *FindDesignValue('S')), 4);
  for (double typed : {0.0, 6.0, 2.5, -1.0}) EXPECT_FALSE(SoilTypeOf(typed)) << typed;
}

TEST(DesignValuesTest, UnknownLettersAreNotDesignValues) {
  for (char letter : {'A', 'E', 'R', 'Q', 't', '\0'}) EXPECT_EQ(FindDesignValue(letter), nullptr);
}

// A frequency typed in kilohertz comes back as typed, although the value
// held in megahertz times 1000 is not always that number.
TEST(DesignValuesTest, TheFrequencyComesBackInItsShortestTypedForm) {
  const DesignValue& frequency = *FindDesignValue('F');
  for (double typed : {137.0, 136.0, 472.5, 127.9, 63.7, 9.0, 2050.0, 1e-3, 123456.789}) {
    DesignParameters design;
    SetDesignValue(design, frequency, typed);
    EXPECT_EQ(TypedValue(design, frequency), typed) << typed;
  }
  DesignParameters design;
  SetDesignValue(design, frequency, 127.9);
  ASSERT_NE(design.Frequency * 1000, 127.9);  // the case that needs the search
}

}  // namespace
}  // namespace varlock
