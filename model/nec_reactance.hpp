// The reactance that NEC2 will find at the foot of the deck's antenna,
// estimated without NEC2, so that a deck can say whether the model's coil
// tunes it. The line model of evaluate_design.cpp has the right shape in
// frequency (its natural resonance is within 0.3 % of NEC2's) but not the
// right size on short tops; the electrostatic capacitance of the deck's own
// wires has the size. The estimate is the line model scaled to that
// capacitance at low frequency.
#pragma once

#include "model/design_parameters.hpp"
#include "model/nec_geometry.hpp"

namespace varlock {

// Capacitance to a perfect ground of the whole T, in picofarads, by the
// moment method: a uniform charge on each segment, the images below the
// ground, 1 V matched on the wire surface at the centre of every segment.
// Not a number where the gap is too narrow beside the antenna to solve for
// quickly (more than 1000 segments a half).
double ElectrostaticCapacitance(const TeeGeometry& geometry);

// The reactance at the foot at the design's frequency, in ohms, positive
// when capacitive as the model holds it, of the antenna as the deck builds
// it (no coil, no ground system); not a number where the capacitance is.
double EstimatedNecReactance(const DesignParameters& design);

}  // namespace varlock
