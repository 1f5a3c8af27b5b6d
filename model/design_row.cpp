#include "model/design_row.hpp"

#include "model/warnings.hpp"

namespace varlock {

DesignParameters HeldDesign(const TypedDesign& typed) {
  DesignParameters design;
  for (std::size_t i = 0; i < kDesignValues.size(); ++i) {
    SetDesignValue(design, kDesignValues[i], typed[i]);
  }
  return design;
}

DesignRow ResultsRow(const DesignParameters& design, const DesignResults& results) {
  DesignRow row;
  row.design = design;
  row.results = results;
  row.wire_warning = NeedsWireWarning(results);
  row.results_invalid = ResultsInvalid(results);
  return row;
}

}  // namespace varlock
