// Capacitance of top and feeder to ground, and the series resistance that
// stands for the soil losses outside the radial system.
#pragma once

#include "model/design_parameters.hpp"
#include "model/design_results.hpp"

namespace varlock {

// Sets GeometricCapacitance and OtherGroundLossResistance from the antenna's
// geometry and the soil resistivity. A degenerate geometry, whose potential
// sum is not positive, sets Range to High; Range is never set to Low here.
void ComputeAntennaCapacitance(const DesignParameters& design, DesignResults& results);

}  // namespace varlock
