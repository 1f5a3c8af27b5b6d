#include "model/measured_current.hpp"

namespace varlock {

MeasuredCurrent AtMeasuredCurrent(const DesignParameters& design, const DesignResults& results,
                                  double amperes) {
  MeasuredCurrent m;
  m.current = amperes;
  m.radiated_power = amperes * amperes * results.RadiationResistance;
  for (std::size_t i = 0; i < m.radiated.size(); ++i) {
    m.radiated[i] = kRadiatedFigures[i].per_radiated_watt * m.radiated_power;
  }
  m.implied_resistance = design.TxPower / (amperes * amperes);
  m.model_resistance = results.TotalResistance;
  m.unaccounted_loss = m.implied_resistance - m.model_resistance;
  m.efficiency = m.radiated_power / design.TxPower;
  return m;
}

double TransmitterPowerAtLimit(const MeasuredCurrent& measured, const RadiatedFigure& figure,
                               double limit) {
  return limit / (figure.per_radiated_watt * measured.efficiency);
}

}  // namespace varlock
