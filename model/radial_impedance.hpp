// RF input impedance of the radial system: one radial as a lossy line in the
// soil, open at its far end, scaled to the whole star by the ratio of the DC
// resistances.
#pragma once

#include "model/design_parameters.hpp"
#include "model/design_results.hpp"

namespace varlock {

// Sets RadialSystemResistance and RadialSystemReactance (positive when
// inductive). Reads AngularFrequency, SingleRadialDcResistance and
// RadialSystemDcResistance, which must already hold this design's values.
void ComputeRadialImpedance(const DesignParameters& design, DesignResults& results);

}  // namespace varlock
