// The eighteen figures that the results panel shows, formed from the results
// in the panel's units: powers in watts, bandwidth in kilohertz, coil voltage
// in kilovolts.
#pragma once

#include <array>

#include "model/design_parameters.hpp"
#include "model/design_results.hpp"

namespace varlock {

inline constexpr int kShownResultCount = 18;

// In the panel's order: row by row, the left field before the right one.
std::array<double, kShownResultCount> ShownResults(const DesignParameters& design,
                                                   const DesignResults& results);

}  // namespace varlock
