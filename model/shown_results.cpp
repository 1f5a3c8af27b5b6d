#include "model/shown_results.hpp"

namespace varlock {

namespace {

constexpr double kCoilWireWarningDiameter = 5;  // millimetres

}  // namespace

std::array<double, kShownResultCount> ShownResults(const DesignParameters& design,
                                                   const DesignResults& r) {
  const double power = design.TxPower;
  return {
      r.CoilInductance,
      r.CoilTurns,
      r.CoilWireDiameter,
      r.CoilWireLength,
      r.CoilQ,
      r.TapTurns,
      r.AntennaCoilCapacitance,
      r.AntennaQ,
      1000 * design.Frequency / r.AntennaQ,  // bandwidth, kilohertz
      r.RadiationResistance,
      r.AntennaLossFraction * power,
      r.GroundLossFraction * power,
      r.CoilLossFraction * power,
      r.RadiatedFraction * power,
      r.AntennaCurrent,
      r.PeakCoilVoltage / 1000,  // kilovolts
      r.RadialSystemResistance,
      r.OtherGroundLossResistance,
  };
}

bool NeedsWireWarning(const DesignResults& results) {
  return results.CoilWireDiameter > kCoilWireWarningDiameter;
}

}  // namespace varlock
