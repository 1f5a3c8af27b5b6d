// The results panel below the inputs: labels with units, a value field for
// each result, and the warning line.
#pragma once

#include <array>
#include <string_view>

#include "console/console.hpp"
#include "layout/field.hpp"
#include "model/design_parameters.hpp"
#include "model/design_results.hpp"

namespace varlock {

// Label lines of panel rows 2 to 11 (panel row 1 stays empty).
extern const std::array<std::string_view, 10> kResultsLabelLines;

// Where the result at `result` in kResultFigures is shown, within the panel.
FieldPlace ResultFieldPlace(std::size_t result);

// Clears the panel and writes its labels, with blank value fields.
void DrawResultsLabels(Console& console);

// Writes the values of `results` into their fields and rebuilds the
// warning line; ends with the warning line as the current area.
void ShowResults(Console& console, const DesignParameters& design, const DesignResults& results);

}  // namespace varlock
