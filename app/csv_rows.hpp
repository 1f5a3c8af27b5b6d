// CSV: one header line, then one row per design. Numbers are in their
// shortest exact form; a value that is not a finite number is left empty.
#pragma once

#include <optional>
#include <string>

#include "app/design_row.hpp"

namespace varlock {

// The letters as typed, the eighteen result keys, the three radiated-power
// figures, the two warnings (0 or 1), and with a limit its kind, its watts
// and the figures at the limit.
void AppendCsvHeader(std::string& out, const std::optional<LicenceLimit>& limit);

void AppendCsvRow(std::string& out, const DesignRow& row, const std::optional<LicenceLimit>& limit);

}  // namespace varlock
