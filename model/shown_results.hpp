// The eighteen results that the program shows, in the units it shows them
// (powers in watts, bandwidth in kilohertz, coil voltage in kilovolts), and
// the two warnings a design can call for.
#pragma once

#include <array>
#include <string_view>

#include "model/design_parameters.hpp"
#include "model/design_results.hpp"

namespace varlock {

struct ShownResult {
  std::string_view key;  // names the result in files and on the command line
  std::string_view name;
  std::string_view unit;  // empty for a count or a ratio
  int decimals;           // as the screen shows it
  double (*value)(const DesignParameters& design, const DesignResults& results);
};

inline constexpr int kShownResultCount = 18;

// The coil and the antenna, then the power budget and the ground.
inline constexpr std::array<ShownResult, kShownResultCount> kShownResults{{
    {"coil_inductance_uH", "coil inductance", "uH", 0,
     [](const DesignParameters&, const DesignResults& r) { return r.CoilInductance; }},
    {"coil_turns", "number of turns", "", 0,
     [](const DesignParameters&, const DesignResults& r) { return r.CoilTurns; }},
    {"coil_wire_diameter_mm", "coil wire diameter", "mm", 1,
     [](const DesignParameters&, const DesignResults& r) { return r.CoilWireDiameter; }},
    {"coil_wire_length_m", "coil wire length", "m", 1,
     [](const DesignParameters&, const DesignResults& r) { return r.CoilWireLength; }},
    {"coil_q", "coil Q", "", 0,
     [](const DesignParameters&, const DesignResults& r) { return r.CoilQ; }},
    {"tap_turns", "turns to the 50-ohm tap", "", 1,
     [](const DesignParameters&, const DesignResults& r) { return r.TapTurns; }},
    {"antenna_coil_capacitance_pF", "antenna and coil capacitance", "pF", 0,
     [](const DesignParameters&, const DesignResults& r) { return r.AntennaCoilCapacitance; }},
    {"antenna_ground_q", "antenna and ground Q", "", 0,
     [](const DesignParameters&, const DesignResults& r) { return r.AntennaQ; }},
    {"bandwidth_kHz", "antenna bandwidth", "kHz", 1,
     [](const DesignParameters& d, const DesignResults& r) {
       return 1000 * d.Frequency / r.AntennaQ;  // F is held in megahertz
     }},
    {"radiation_resistance_ohm", "radiation resistance", "ohm", 3,
     [](const DesignParameters&, const DesignResults& r) { return r.RadiationResistance; }},
    {"power_antenna_W", "power lost in antenna", "W", 1,
     [](const DesignParameters& d, const DesignResults& r) {
       return r.AntennaLossFraction * d.TxPower;
     }},
    {"power_ground_W", "power lost in ground", "W", 1,
     [](const DesignParameters& d, const DesignResults& r) {
       return r.GroundLossFraction * d.TxPower;
     }},
    {"power_coil_W", "power lost in coil", "W", 1,
     [](const DesignParameters& d, const DesignResults& r) {
       return r.CoilLossFraction * d.TxPower;
     }},
    {"power_radiated_W", "power radiated", "W", 1,
     [](const DesignParameters& d, const DesignResults& r) {
       return r.RadiatedFraction * d.TxPower;
     }},
    {"antenna_current_A", "antenna input current", "A", 1,
     [](const DesignParameters&, const DesignResults& r) { return r.AntennaCurrent; }},
    {"peak_coil_voltage_kV", "peak coil voltage", "kV", 1,
     [](const DesignParameters&, const DesignResults& r) { return r.PeakCoilVoltage / 1000; }},
    {"radial_rf_resistance_ohm", "radials RF input resistance", "ohm", 1,
     [](const DesignParameters&, const DesignResults& r) { return r.RadialSystemResistance; }},
    {"other_ground_loss_ohm", "other ground losses", "ohm", 1,
     [](const DesignParameters&, const DesignResults& r) { return r.OtherGroundLossResistance; }},
}};

// The place of the result whose key is `key`; a key that is no result's
// does not compile where a constant is needed.
constexpr std::size_t ShownResultIndex(std::string_view key) {
  std::size_t i = 0;
  while (kShownResults[i].key != key) ++i;
  return i;
}

// The values of kShownResults, in its order, each formed by its row.
std::array<double, kShownResultCount> ShownResults(const DesignParameters& design,
                                                   const DesignResults& results);

// The two warnings, as the program words them.
inline constexpr std::string_view kWireWarningText =
    "Check size of wire on coil. If too large, reduce size of coil former.";
inline constexpr std::string_view kInvalidWarningText =
    "RESULTS INVALID. Reduce antenna size or reduce frequency.";

// A coil wound of wire thicker than 5 mm: the former should be smaller.
bool NeedsWireWarning(const DesignResults& results);

// Outside the range in which the results hold.
inline bool ResultsInvalid(const DesignResults& results) {
  return results.Range == RangeFlag::High;
}

}  // namespace varlock
