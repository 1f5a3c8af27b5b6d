// The voltage along the antenna, from the coil's hot end up the feeder to
// the ends of the top, and whether the top wire goes into corona there.
#pragma once

#include "model/design_parameters.hpp"
#include "model/design_results.hpp"

namespace varlock {

// Peek's visual corona onset for a wire of `radius_cm` in air at sea level
// and 25 degrees C, kilovolts per centimetre, peak. Taken for stranded,
// weathered wire (irregularity factor 0.85); rain lowers it further.
double PeekOnsetGradient(double radius_cm);

// Peak surface gradient, kilovolts per centimetre, of one wire of
// `radius_cm` at `height_m` over ground at `peak_kv`.
double WireSurfaceGradient(double peak_kv, double radius_cm, double height_m);

struct TopVoltage {
  double foot = 0;        // volts peak, the antenna's side of the coil
  double feeder_top = 0;  // volts peak, where the feeder meets the top
  double top_ends = 0;    // volts peak, the open ends of the top, the highest
  double gradient = 0;    // kV/cm peak on the top wire at its ends
  double onset = 0;       // kV/cm peak, Peek's onset for that wire
};

// The design's voltages at its transmitter power. The feeder and the two
// halves of the top are the model's own lines; the foot voltage is the
// antenna current across the reactance at the foot.
TopVoltage EvaluateTopVoltage(const DesignParameters& design, const DesignResults& results);

}  // namespace varlock
