// The two warnings a design can call for, as the program words them.
#pragma once

#include <string_view>

#include "model/design_results.hpp"

namespace varlock {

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
