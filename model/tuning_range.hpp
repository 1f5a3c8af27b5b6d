// The inductance that a variometer or taps must cover to tune the real
// antenna: the design's coil, widened by the model's known error in the
// antenna's reactance and by the weather's change of its capacitance.
#pragma once

#include "model/design_parameters.hpp"
#include "model/design_results.hpp"

namespace varlock {

// Against NEC2 the model's reactance at the foot is never too low and at most
// 12.5 % too high (a short top), about one point more against NEC2's converged
// figures: the real reactance lies between 0.87 and 1 times the model's.
inline constexpr double kLeastReactanceOfModels = 0.87;

// Rain, snow, ice and the sag of the wires in wind and heat change the
// antenna's capacitance by a few per cent either way.
inline constexpr double kWeatherCapacitanceChange = 0.05;

struct TuningRange {
  double min_inductance = 0;  // microhenries
  double max_inductance = 0;  // microhenries
};

TuningRange EvaluateTuningRange(const DesignParameters& design, const DesignResults& results);

}  // namespace varlock
