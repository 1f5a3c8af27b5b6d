#include "model/warnings.hpp"

namespace varlock {

namespace {

constexpr double kCoilWireWarningDiameter = 5;  // millimetres

}  // namespace

bool NeedsWireWarning(const DesignResults& results) {
  return results.CoilWireDiameter > kCoilWireWarningDiameter;
}

}  // namespace varlock
