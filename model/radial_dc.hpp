// Zero-frequency input resistance of one buried radial and of the whole star
// of radials, each treated as a uniformly leaky resistive line.
#pragma once

#include "model/design_parameters.hpp"
#include "model/design_results.hpp"

namespace varlock {

// ln(2000 L / sqrt(B D)): the logarithm of twice the radial length over the
// geometric mean of wire diameter and burial depth, shared by the DC and RF
// models of a radial.
double RadialLogRatio(const DesignParameters& design);

// Sets SingleRadialDcResistance and RadialSystemDcResistance. Radials too short
// for their depth (a log term ln(...) - 1 that is not positive) set Range to
// High; Range is never set to Low here.
void ComputeRadialDcResistances(const DesignParameters& design, DesignResults& results);

}  // namespace varlock
