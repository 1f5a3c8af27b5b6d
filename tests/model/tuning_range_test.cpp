#include "model/tuning_range.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "model/evaluate_design.hpp"
#include "rounds_to.hpp"
#include "worked_designs.hpp"

namespace varlock {
namespace {

using testing::RoundsTo;
using testing::WorkedDesign;

// The worked design by hand: 4814.8 ohms at the foot, 1.505 ohms of radials,
// and the coil's 9.836 pF of self-capacitance, 118110 ohms at 137 kHz. Most
// reactance, the capacitance 5 % less: 4814.8 / 0.95 + 1.505 = 5069.7 ohms,
// in parallel with the self-capacitance 4861.1 ohms, 5647 uH. Least, the
// model 13 % high and the capacitance 5 % more: 4814.8 x 0.87 / 1.05 + 1.505
// = 3990.9 ohms, 3860.5 ohms with the self-capacitance, 4485 uH.
TEST(EvaluateTuningRange, WorkedDesignByHand) {
  const DesignParameters design = WorkedDesign();
  DesignResults results;
  EvaluateDesign(design, results);
  const TuningRange range = EvaluateTuningRange(design, results);
  EXPECT_THAT(range.min_inductance, RoundsTo("4485"));
  EXPECT_THAT(range.max_inductance, RoundsTo("5647"));
  EXPECT_LT(range.min_inductance, results.CoilInductance);
  EXPECT_GT(range.max_inductance, results.CoilInductance);
}

}  // namespace
}  // namespace varlock
