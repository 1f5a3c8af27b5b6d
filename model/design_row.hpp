// One design as the command line writes it: the values as typed, the
// eighteen results, the three radiated-power figures and the warnings, and,
// when a licence limit is given, the transmitter power that reaches it.
#pragma once

#include <array>
#include <optional>

#include "model/design_parameters.hpp"
#include "model/design_results.hpp"
#include "model/design_values.hpp"
#include "model/radiated_power.hpp"
#include "model/shown_results.hpp"

namespace varlock {

// Typed values by their place in kDesignValues (F in kilohertz).
using TypedDesign = std::array<double, kDesignValueCount>;

struct LicenceLimit {
  const RadiatedFigure* figure;
  double watts;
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
};

// The design as the entry rules store `typed`, evaluated.
void EvaluateRow(const TypedDesign& typed, const std::optional<LicenceLimit>& limit,
                 DesignRow& row);

}  // namespace varlock
