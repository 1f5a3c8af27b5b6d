// One design as the command line writes it: the values as typed, the
// eighteen results, the three radiated-power figures and the warnings, and,
// when a licence limit is given, the transmitter power that reaches it.
#pragma once

#include <array>
#include <optional>

#include "model/calibration.hpp"
#include "model/design_parameters.hpp"
#include "model/design_results.hpp"
#include "model/design_values.hpp"
#include "model/measured_current.hpp"
#include "model/radiated_power.hpp"
#include "model/shown_results.hpp"

namespace varlock {

// Typed values by their place in kDesignValues (F in kilohertz).
using TypedDesign = std::array<double, kDesignValueCount>;

struct LicenceLimit {
  const RadiatedFigure* figure;
  double watts;
};

// The design as the entry rules store `typed`: each value raised to its
// lower limit where it has one, F in megahertz, S with its soil constants.
DesignParameters HeldDesign(const TypedDesign& typed);

// What a row is evaluated for besides the design: the transmitter power at a
// licence limit, the figures of an antenna current measured at the foot, and
// the figures of a calibration from readings at the station.
struct RowRequest {
  std::optional<LicenceLimit> limit;
  std::optional<double> measured_current;  // amperes
  std::optional<Calibration> calibration;
};

// The design at the transmitter power that brings the figure to the limit:
// that power, and the shown results that do not scale with power alone.
inline constexpr std::array<std::size_t, 2> kShownAtLimit{ShownResultIndex("antenna_current_A"),
                                                          ShownResultIndex("peak_coil_voltage_kV")};

struct LimitFigures {
  double transmitter_power;  // watts
  std::array<double, kShownAtLimit.size()> shown;
};

struct DesignRow {
  TypedDesign typed{};
  DesignParameters design;
  DesignResults results;
  std::array<double, kShownResultCount> shown{};
  std::array<double, kRadiatedFigures.size()> radiated{};
  bool wire_warning = false;
  bool results_invalid = false;
  std::optional<LimitFigures> limit;
  std::optional<MeasuredCurrent> measured;
  std::optional<CalibratedFigures> calibrated;
};

// The design as the entry rules store `typed`, evaluated. With a measured
// current, the limit is reached at the measured efficiency, and the current
// and coil voltage there are the measured current's, scaled. With a
// calibration, its figures hold their own transmitter power at the limit.
void EvaluateRow(const TypedDesign& typed, const RowRequest& request, DesignRow& row);

}  // namespace varlock
