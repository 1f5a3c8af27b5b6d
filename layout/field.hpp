// A number field on a panel of labels: the value is written right-aligned in
// its field and may run on to the right, but never beyond `last_column`; when
// a shorter value replaces a longer one, the cells the longer one took beyond
// the field get back the text of the panel's label line.
#pragma once

#include <string>
#include <string_view>

#include "console/console.hpp"

namespace varlock {

struct FieldPlace {
  int column;  // first cell of the field, counted within the current area
  int row;     // row within the current area
  int width;   // cells of the field
  int decimals;
  int last_column;  // the value may run on to here, and no further
};

// The text that a field shows for `value`: its fixed-point form when that
// fits up to `place.last_column`, else the value in exponent form that fits.
std::string FieldText(double value, const FieldPlace& place);

// Writes `value` in the current colours. `label_line` is the text of the
// label line on that row, drawn in `label_colour` on the current background.
void WriteField(Console& console, double value, const FieldPlace& place,
                std::string_view label_line, int label_colour);

}  // namespace varlock
