#include "model/shown_results.hpp"

namespace varlock {

namespace {

constexpr double kCoilWireWarningDiameter = 5;  // millimetres

}  // namespace

std::array<double, kShownResultCount> ShownResults(const DesignParameters& design,
                                                   const DesignResults& results) {
  std::array<double, kShownResultCount> values{};
  for (std::size_t i = 0; i < values.size(); ++i)
    values[i] = kShownResults[i].value(design, results);
  return values;
}

bool NeedsWireWarning(const DesignResults& results) {
  return results.CoilWireDiameter > kCoilWireWarningDiameter;
}

}  // namespace varlock
