#include "model/design_row.hpp"

#include <cmath>

#include "model/evaluate_design.hpp"

namespace varlock {

DesignParameters HeldDesign(const TypedDesign& typed) {
  DesignParameters design;
  for (std::size_t i = 0; i < kDesignValues.size(); ++i) {
    SetDesignValue(design, kDesignValues[i], typed[i]);
  }
  return design;
}

void EvaluateRow(const TypedDesign& typed, const RowRequest& request, DesignRow& row) {
  row.typed = typed;
  row.design = HeldDesign(typed);
  EvaluateDesign(row.design, row.results);
  row.shown = ShownResults(row.design, row.results);
  row.radiated = RadiatedFigures(row.design, row.results);
  row.wire_warning = NeedsWireWarning(row.results);
  row.results_invalid = ResultsInvalid(row.results);
  row.limit.reset();
  row.measured.reset();
  if (request.measured_current) {
    row.measured = AtMeasuredCurrent(row.design, row.results, *request.measured_current);
  }
  row.calibrated.reset();
  if (request.calibration) {
    row.calibrated = Calibrated(*request.calibration, row.design, row.results);
    if (request.limit) {
      row.calibrated->transmitter_power_at_limit =
          TransmitterPowerAtLimit(*row.calibrated, *request.limit->figure, request.limit->watts);
    }
  }
  if (!request.limit) return;
  const LicenceLimit& limit = *request.limit;
  DesignParameters at_limit = row.design;
  at_limit.TxPower = row.measured
                         ? TransmitterPowerAtLimit(*row.measured, *limit.figure, limit.watts)
                         : TransmitterPowerAtLimit(row.results, *limit.figure, limit.watts);
  DesignResults results;
  EvaluateDesign(at_limit, results);
  const auto shown = ShownResults(at_limit, results);
  row.limit = LimitFigures{at_limit.TxPower, {}};
  // The measured current grows with the root of the power, and the coil's
  // voltage with the current.
  const double scale = row.measured ? row.measured->current *
                                          std::sqrt(at_limit.TxPower / row.design.TxPower) /
                                          results.AntennaCurrent
                                    : 1;
  for (std::size_t i = 0; i < kShownAtLimit.size(); ++i) {
    row.limit->shown[i] = shown[kShownAtLimit[i]] * scale;
  }
}

}  // namespace varlock
