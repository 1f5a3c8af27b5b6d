#include "model/radial_impedance.hpp"

#include <cmath>

#include "model/elementary.hpp"
#include "model/maths/functions.hpp"
#include "model/radial_dc.hpp"
#include "model/wire_resistance.hpp"

namespace varlock {

void ComputeRadialImpedance(const DesignParameters& design, DesignResults& results) {
  const double l = design.RadialLength;
  const double omega = results.AngularFrequency;  // radians per microsecond

  // Line constants of one radial, totals over its length; the geometric mean
  // of wire diameter and depth takes the place of the wire radius.
  const double series_resistance = WireRfResistance(l, design.RadialDiameter, design.Frequency);
  const double log_term = RadialLogRatio(design) - 1;
  const double inductance = 0.2 * l * log_term;  // microhenries
  // 55.555 pF/m is 2 pi times the permittivity of free space, to one more
  // digit than the antenna's 55.56: each formula keeps the figure it was
  // published with.
  const double capacitance = 55.555 * l * design.SoilPermittivity / log_term;  // picofarads
  const double conductance = kPi * l / design.SoilResistivity / log_term;      // siemens

  // Series impedance Z and shunt admittance Y by magnitude and half-angle.
  const double series_reactance = omega * inductance;
  const double susceptance = omega * capacitance / 1000000;
  const double z_magnitude =
      std::sqrt(series_resistance * series_resistance + series_reactance * series_reactance);
  const double y_magnitude = std::sqrt(conductance * conductance + susceptance * susceptance);
  const double z_half_angle = maths::atan(series_reactance / series_resistance) * 0.5;
  const double y_half_angle = maths::atan(omega * capacitance / conductance / 1000000) * 0.5;

  // Characteristic impedance sqrt(Z / Y) = r0 + j x0.
  const double z0_magnitude = std::sqrt(z_magnitude / y_magnitude);
  const double r0 = maths::cos(z_half_angle - y_half_angle) * z0_magnitude;
  const double x0 = maths::sin(z_half_angle - y_half_angle) * z0_magnitude;

  // Propagation over the whole radial, sqrt(Z Y) = alpha + j beta.
  const double gamma_magnitude = std::sqrt(z_magnitude * y_magnitude);
  const double alpha = maths::cos(z_half_angle + y_half_angle) * gamma_magnitude;  // nepers
  const double beta = maths::sin(z_half_angle + y_half_angle) * gamma_magnitude;   // radians

  // coth(alpha + j beta) = c_r + j c_i.
  const double denominator = SafeCosh(2 * alpha) - maths::cos(2 * beta);
  const double c_r = SafeSinh(2 * alpha) / denominator;
  const double c_i = -maths::sin(2 * beta) / denominator;

  // One radial's input impedance, z0 coth(gamma l).
  const double input_resistance = c_r * r0 - c_i * x0;
  const double input_reactance = c_r * x0 + c_i * r0;

  results.RadialSystemResistance =
      input_resistance * results.RadialSystemDcResistance / results.SingleRadialDcResistance;
  results.RadialSystemReactance =
      input_reactance * results.RadialSystemDcResistance / results.SingleRadialDcResistance;
}

}  // namespace varlock
