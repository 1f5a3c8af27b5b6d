#include "model/antenna_capacitance.hpp"

#include "model/maths/functions.hpp"

namespace varlock {

void ComputeAntennaCapacitance(const DesignParameters& design, DesignResults& results) {
  const double t = design.TopLength;
  const double h = design.TopHeight;
  const double v = design.FeederLength;
  const double mutual_term = 2.3 * t * v / (t + v);
  // The two feeder wires in parallel act as one conductor as thick as their spacing.
  const double feeder_term = v * (maths::log(4000 * v / design.FeederSpacing) - 1);
  const double top_term = t * maths::log(4000 * h / design.WireDiameter);
  const double potential_sum = (top_term + feeder_term) + mutual_term;  // metres
  if (!(potential_sum > 0)) results.Range = RangeFlag::High;

  const double top_span = t + h;
  // 55.56 pF/m plays the part of 2 pi times the permittivity of free space
  // (the radials' formula has 55.555: each keeps its published figure).
  results.GeometricCapacitance = 55.56 * (top_span * top_span) / potential_sum;
  results.OtherGroundLossResistance = 100 * design.SoilResistivity / results.GeometricCapacitance;
}

}  // namespace varlock
