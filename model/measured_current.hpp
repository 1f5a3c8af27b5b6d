// What an antenna current measured at the foot says about a design. The
// radiation resistance is the model's, which agrees closely with a field
// solver; the ground losses are what the model knows least, so a measured
// current gives the radiated power of the real station, and the resistance
// it implies shows the loss that the model does not account for.
#pragma once

#include <array>
#include <cmath>

#include "model/design_parameters.hpp"
#include "model/design_results.hpp"
#include "model/radiated_power.hpp"

namespace varlock {

struct MeasuredCurrent {
  double current = 0;         // amperes RMS at the foot, as measured
  double radiated_power = 0;  // watts: the current squared times the radiation resistance
  std::array<double, kRadiatedFigures.size()> radiated{};  // watts, in kRadiatedFigures' order
  double implied_resistance = 0;  // ohms: the transmitter power over the current squared
  double model_resistance = 0;    // ohms: the model's total resistance
  double unaccounted_loss = 0;    // ohms: implied less the model's; negative where it has more
  double efficiency = 0;          // radiated over transmitter power
};

// A current that can have been measured: a positive finite number of amperes.
inline bool IsMeasuredCurrent(double amperes) {
  return amperes > 0 && amperes < 1e300;
}

// The figures of a design at its transmitter power for `amperes` measured.
MeasuredCurrent AtMeasuredCurrent(const DesignParameters& design, const DesignResults& results,
                                  double amperes);

// The transmitter power at which `figure` reaches `limit` watts with the
// measured efficiency: the losses stay as measured and every power is in
// proportion to the transmitter power.
double TransmitterPowerAtLimit(const MeasuredCurrent& measured, const RadiatedFigure& figure,
                               double limit);

}  // namespace varlock
