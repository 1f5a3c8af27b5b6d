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
  std::string_view key;  // names the result in files
  std::string_view name;
  std::string_view unit;  // empty for a count or a ratio
  int decimals;           // as the screen shows it
};

inline constexpr int kShownResultCount = 18;

// The coil and the antenna, then the power budget and the ground.
inline constexpr std::array<ShownResult, kShownResultCount> kShownResults{{
    {"coil_inductance_uH", "coil inductance", "uH", 0},
    {"coil_turns", "number of turns", "", 0},
    {"coil_wire_diameter_mm", "coil wire diameter", "mm", 1},
    {"coil_wire_length_m", "coil wire length", "m", 1},
    {"coil_q", "coil Q", "", 0},
    {"tap_turns", "turns to the 50-ohm tap", "", 1},
    {"antenna_coil_capacitance_pF", "antenna and coil capacitance", "pF", 0},
    {"antenna_ground_q", "antenna and ground Q", "", 0},
    {"bandwidth_kHz", "antenna bandwidth", "kHz", 1},
    {"radiation_resistance_ohm", "radiation resistance", "ohm", 3},
    {"power_antenna_W", "power lost in antenna", "W", 1},
    {"power_ground_W", "power lost in ground", "W", 1},
    {"power_coil_W", "power lost in coil", "W", 1},
    {"power_radiated_W", "power radiated", "W", 1},
    {"antenna_current_A", "antenna input current", "A", 1},
    {"peak_coil_voltage_kV", "peak coil voltage", "kV", 1},
    {"radial_rf_resistance_ohm", "radials RF input resistance", "ohm", 1},
    {"other_ground_loss_ohm", "other ground losses", "ohm", 1},
}};

// The values of kShownResults, in its order.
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
