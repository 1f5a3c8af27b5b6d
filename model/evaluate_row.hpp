// One design as the command line evaluates it, with what the request adds.
#pragma once

#include "model/design_row.hpp"

namespace varlock {

// The design as the entry rules store `typed`, evaluated. With a measured
// current, the limit is reached at the measured efficiency, and the figures
// there are the measured current's, scaled.
void EvaluateRow(const TypedDesign& typed, const RowRequest& request, DesignRow& row);

}  // namespace varlock
