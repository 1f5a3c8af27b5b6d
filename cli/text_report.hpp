// The readable report of one design: the design as evaluated (a value raised
// to its lower limit is marked), each group of figures written with the
// screen's digits and units, and the warnings in words. A value that is not a finite number is a
// dash.
#pragma once

#include <optional>
#include <string>

#include "model/figures.hpp"

namespace varlock {

std::string TextReport(const DesignRow& row, const RowRequest& request);

}  // namespace varlock
