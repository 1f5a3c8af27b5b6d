#include "model/radiated_power.hpp"

namespace varlock {

const RadiatedFigure* FindRadiatedFigure(std::string_view kind) {
  for (const RadiatedFigure& figure : kRadiatedFigures) {
    if (figure.kind == kind) return &figure;
  }
  return nullptr;
}

std::array<double, kRadiatedFigures.size()> RadiatedFigures(const DesignParameters& design,
                                                            const DesignResults& results) {
  const double radiated = results.RadiatedFraction * design.TxPower;
  std::array<double, kRadiatedFigures.size()> figures{};
  for (std::size_t i = 0; i < figures.size(); ++i) {
    figures[i] = kRadiatedFigures[i].per_radiated_watt * radiated;
  }
  return figures;
}

double TransmitterPowerAtLimit(const DesignResults& results, const RadiatedFigure& figure,
                               double limit) {
  return limit / (figure.per_radiated_watt * results.RadiatedFraction);
}

}  // namespace varlock
