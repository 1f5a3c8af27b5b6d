#include "model/shown_results.hpp"

namespace varlock {

std::array<double, kShownResultCount> ShownResults(const DesignParameters& design,
                                                   const DesignResults& r) {
  const double power = design.TxPower;
  return {
      r.CoilInductance,
      r.AntennaLossFraction * power,
      r.CoilTurns,
      r.GroundLossFraction * power,
      r.CoilWireDiameter,
      r.CoilLossFraction * power,
      r.CoilWireLength,
      r.RadiatedFraction * power,
      r.CoilQ,
      r.TapTurns,
      r.AntennaCurrent,
      r.AntennaCoilCapacitance,
      r.PeakCoilVoltage / 1000,  // kilovolts
      r.AntennaQ,
      1000 * design.Frequency / r.AntennaQ,  // bandwidth, kilohertz
      r.RadialSystemResistance,
      r.RadiationResistance,
      r.OtherGroundLossResistance,
  };
}

}  // namespace varlock
