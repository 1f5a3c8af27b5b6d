#include "model/design_row.hpp"

#include "model/evaluate_design.hpp"

namespace varlock {

void EvaluateRow(const TypedDesign& typed, const std::optional<LicenceLimit>& limit,
                 DesignRow& row) {
  row.typed = typed;
  for (std::size_t i = 0; i < kDesignValues.size(); ++i) {
    SetDesignValue(row.design, kDesignValues[i], typed[i]);
  }
  EvaluateDesign(row.design, row.results);
  row.shown = ShownResults(row.design, row.results);
  row.radiated = RadiatedFigures(row.design, row.results);
  row.wire_warning = NeedsWireWarning(row.results);
  row.results_invalid = ResultsInvalid(row.results);
  row.limit.reset();
  if (!limit) return;
  DesignParameters at_limit = row.design;
  at_limit.TxPower = TransmitterPowerAtLimit(row.results, *limit->figure, limit->watts);
  DesignResults results;
  EvaluateDesign(at_limit, results);
  const auto shown = ShownResults(at_limit, results);
  row.limit = LimitFigures{at_limit.TxPower, {}};
  for (std::size_t i = 0; i < kShownAtLimit.size(); ++i) {
    row.limit->shown[i] = shown[kShownAtLimit[i]];
  }
}

}  // namespace varlock
