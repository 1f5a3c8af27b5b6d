// The readable report of one design: the design as evaluated (a value raised
// to its lower limit is marked), the results with the screen's digits and
// units, the radiated-power figures, the figures of a measured current or of
// a calibration, the figures at a licence limit, and the warnings in words. A value that is not a
// finite number is a dash.
#pragma once

#include <optional>
#include <string>

#include "model/design_row.hpp"

namespace varlock {

std::string TextReport(const DesignRow& row, const std::optional<LicenceLimit>& limit,
                       const std::optional<Calibration>& calibration = std::nullopt);

}  // namespace varlock
