#include "model/nec_reactance.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "model/elementary.hpp"
#include "model/evaluate_design.hpp"
#include "worked_designs.hpp"

namespace varlock {
namespace {

TeeGeometry GeometryOf(const DesignParameters& d) {
  return {d.TopLength, d.TopHeight, d.FeederLength, d.WireDiameter, d.FeederSpacing};
}

TEST(NecReactance, ElectrostaticCapacitanceOfTheTwoWorkedAntennas) {
  // The moment method on the NEC2 deck's own segments gives 252.2 and
  // 321.3 pF (docs/accuracy.md); a hundred segments a half come within 0.3 %.
  DesignParameters a = testing::WorkedDesign();
  a.FeederLength = a.TopHeight;
  EXPECT_NEAR(ElectrostaticCapacitance(GeometryOf(a)), 252.2, 252.2 * 0.003);
  EXPECT_NEAR(ElectrostaticCapacitance(GeometryOf(testing::SecondDesign())), 321.3, 321.3 * 0.003);
  // A longer feeder holds more charge.
  DesignParameters sloped = a;
  sloped.FeederLength = 12;
  EXPECT_GT(ElectrostaticCapacitance(GeometryOf(sloped)), ElectrostaticCapacitance(GeometryOf(a)));
  // A gap 1e60 times narrower than the antenna: no estimate rather than
  // seconds of solving.
  EXPECT_TRUE(std::isnan(ElectrostaticCapacitance({31, 10, 10, 1e-61, 1e-60})));
}

TEST(NecReactance, IsTheLineModelScaledToTheElectrostaticCapacitance) {
  for (const double t : {31.0, 3.0}) {
    DesignParameters d = testing::WorkedDesign();
    d.TopLength = t;
    d.FeederLength = d.TopHeight;
    const double capacitance = ElectrostaticCapacitance(GeometryOf(d));
    // Far below resonance, a capacitance.
    d.Frequency = 0.001;
    EXPECT_NEAR(EstimatedNecReactance(d), 1e6 / (2 * kPi * 0.001 * capacitance),
                1e-4 * EstimatedNecReactance(d))
        << t;
    // Nearer resonance, the line model's shape: the same ratio to its reactance.
    DesignResults low;
    EvaluateDesign(d, low);
    d.Frequency = 1;
    DesignResults high;
    EvaluateDesign(d, high);
    d.Frequency = 0.001;
    const double low_estimate = EstimatedNecReactance(d);
    d.Frequency = 1;
    EXPECT_NEAR(EstimatedNecReactance(d) / high.BaseReactance, low_estimate / low.BaseReactance,
                1e-3 * low_estimate / low.BaseReactance)
        << t;
  }
}

}  // namespace
}  // namespace varlock
