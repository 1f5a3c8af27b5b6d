#include "model/radial_dc.hpp"

#include <cmath>

#include "model/elementary.hpp"
#include "model/maths/functions.hpp"
#include "model/wire_resistance.hpp"

namespace varlock {

namespace {

// Input resistance of a uniform resistive line open at its far end: its
// characteristic resistance times the hyperbolic cotangent of its attenuation.
double OpenLineResistance(double leakage_resistance, double wire_resistance) {
  return std::sqrt(leakage_resistance * wire_resistance) /
         SafeTanh(std::sqrt(wire_resistance / leakage_resistance));
}

}  // namespace

double RadialLogRatio(const DesignParameters& design) {
  return maths::log(2000 * design.RadialLength /
                    std::sqrt(design.BurialDepth * design.RadialDiameter));
}

void ComputeRadialDcResistances(const DesignParameters& design, DesignResults& results) {
  const double n = design.RadialCount;
  const double l = design.RadialLength;
  const double d = design.RadialDiameter;
  const double rho = design.SoilResistivity;
  const double log_ratio = RadialLogRatio(design);

  const double log_term = log_ratio - 1;
  if (!(log_term > 0)) results.Range = RangeFlag::High;
  const double leakage_one = rho / kPi / l * log_term;
  const double wire_one = kCopperOhmsPerMetreAt1mm * l / d / d;
  results.SingleRadialDcResistance = OpenLineResistance(leakage_one, wire_one);

  // The radials crowd one another, which raises the star's leakage above that
  // of n independent wires. 1.785 is the fitted constant, not 1 + pi/4.
  const double crowding_term = log_ratio + n * kPi / 4 - 1.785;
  const double leakage_star = rho / n / kPi / l * crowding_term;
  const double wire_star = kCopperOhmsPerMetreAt1mm * l / d / d / n;
  results.RadialSystemDcResistance = OpenLineResistance(leakage_star, wire_star);
}

}  // namespace varlock
