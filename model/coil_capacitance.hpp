// Self-capacitance of the single-layer loading coil, from its former alone.
#pragma once

#include "model/design_parameters.hpp"
#include "model/design_results.hpp"

namespace varlock {

// Sets CoilSelfCapacitance from FormerLength and FormerDiameter.
void ComputeCoilSelfCapacitance(const DesignParameters& design, DesignResults& results);

}  // namespace varlock
