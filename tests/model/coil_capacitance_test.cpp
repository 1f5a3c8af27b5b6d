#include "model/coil_capacitance.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include "rounds_to.hpp"

namespace varlock {
namespace {

using testing::RoundsTo;

double SelfCapacitance(double former_length, double former_diameter) {
  DesignParameters design;
  design.FormerLength = former_length;
  design.FormerDiameter = former_diameter;
  DesignResults results;
  ComputeCoilSelfCapacitance(design, results);
  return results.CoilSelfCapacitance;
}

struct FormerCase {
  double former_length;  // millimetres, on a former of 100 mm diameter
  const char* picofarads;
};

void PrintTo(const FormerCase& c, std::ostream* os) {
  *os << "former length " << c.former_length << " mm";
}

class CoilSelfCapacitance : public ::testing::TestWithParam<FormerCase> {};

TEST_P(CoilSelfCapacitance, OnA100mmFormer) {
  EXPECT_THAT(SelfCapacitance(GetParam().former_length, 100), RoundsTo(GetParam().picofarads));
}

// Both pieces of the coefficient, and the ratio of exactly 1 in the upper one.
INSTANTIATE_TEST_SUITE_P(LengthToDiameterRatios, CoilSelfCapacitance,
                         ::testing::Values(FormerCase{10, "9.59959"}, FormerCase{50, "4.99995"},
                                           FormerCase{100, "4.6000000"},
                                           FormerCase{300, "6.313933"},
                                           FormerCase{1000, "13.70584"}));

TEST(CoilSelfCapacitance, ProportionalToTheFormerAtAGivenRatio) {
  for (double length : {10.0, 100.0, 300.0}) {
    EXPECT_DOUBLE_EQ(SelfCapacitance(2 * length, 200), 2 * SelfCapacitance(length, 100)) << length;
  }
}

}  // namespace
}  // namespace varlock
