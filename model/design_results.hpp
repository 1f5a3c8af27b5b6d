// Every quantity that the model computes for one design, in the model's
// units: metres, millimetres for wires and coil formers, megahertz,
// microhenries, picofarads, ohms. A capacitive reactance is positive.
#pragma once

namespace varlock {

enum class RangeFlag { Low, High };

// The members keep the names of the physics text.
// NOLINTBEGIN(readability-identifier-naming)
struct DesignResults {
  RangeFlag Range = RangeFlag::Low;  // High: outside the range in which the results hold

  double AngularFrequency = 0;  // radians per microsecond
  double Wavelength = 0;        // metres

  // Radial ground system
  double SingleRadialDcResistance = 0;  // ohms
  double RadialSystemDcResistance = 0;  // ohms
  double RadialSystemResistance = 0;    // ohms, RF input resistance
  double RadialSystemReactance = 0;     // ohms, positive when inductive

  // Antenna and ground
  double GeometricCapacitance = 0;       // picofarads
  double OtherGroundLossResistance = 0;  // ohms
  double TopImpedance = 0;               // ohms
  double TopReactance = 0;               // ohms, capacitive
  double FeederImpedance = 0;            // ohms
  double BaseReactance = 0;              // ohms, capacitive

  // Loading coil
  double CoilSelfCapacitance = 0;     // picofarads
  double TuningReactance = 0;         // ohms
  double AntennaCoilCapacitance = 0;  // picofarads
  double CoilInductance = 0;          // microhenries, never below 0.1
  double CoilTurns = 0;               // turns, not rounded
  double CoilWireDiameter = 0;        // millimetres
  double CoilWireLength = 0;          // metres
  double CoilResistance = 0;          // ohms
  double CoilQ = 0;

  // Power budget
  double RadiationResistance = 0;    // ohms
  double AntennaWireResistance = 0;  // ohms
  double TotalResistance = 0;        // ohms
  double AntennaQ = 0;
  double TapTurns = 0;  // turns
  double RadiatedFraction = 0;
  double AntennaLossFraction = 0;
  double CoilLossFraction = 0;
  double GroundLossFraction = 0;
  double AntennaCurrent = 0;   // amperes RMS
  double PeakCoilVoltage = 0;  // volts
};
// NOLINTEND(readability-identifier-naming)

}  // namespace varlock
