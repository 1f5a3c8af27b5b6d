// Properties of the screen that hold whatever was typed: every cell is on
// the screen and shows something printable, no number reads "nan" or "inf",
// the input panel echoes the values stored, the results panel shows the
// results of the design. The places of the values are restated here from
// the description of the screen, not taken from the code that draws them.
#pragma once

#include <string>

#include "console/screen.hpp"
#include "layout/field.hpp"
#include "model/design_parameters.hpp"
#include "model/design_results.hpp"
#include "model/design_values.hpp"

namespace varlock::checks {

// The cursor stands inside the current area, the area inside the screen,
// and every cell holds a printable character or a blank in valid colours.
void CheckCells(const Screen& screen);

// No word on the screen reads nan, inf or infinity. The prompt row is left
// out, since it echoes what is typed, and so is a message on row 24 that
// quotes a mistyped number.
void CheckNoNonFiniteText(const Screen& screen);

// Both checks above, before every key: only the rows that changed since the
// last look are read again, which keeps a look cheap.
class ScreenWatch {
 public:
  void Look(const Screen& screen);

 private:
  Screen last_;
  bool looked_ = false;
};

// The cells from `first` to `last` on a screen row, as UTF-8.
std::string Cells(const Screen& screen, int row, int first, int last);

// A field's text padded with blanks to the cells from its column to the
// last column that it may take.
std::string FieldWindow(double value, const FieldPlace& place);

// Where a design value is echoed in the input panel.
struct EchoPlace {
  const DesignValue* value;
  FieldPlace place;  // columns are screen columns, rows screen rows
};

// The input panel entry of a letter of THVJUNLDBSCWFP.
const EchoPlace& EchoPlaceOf(char letter);

// Each of the fourteen echoes in the input panel agrees with the value
// stored: exactly, for a value stored as typed; a value raised to its limit
// after the echo shows a typed value not above the limit; the frequency
// shows one thousand times the megahertz stored.
void CheckInputEchoes(const Screen& screen, const DesignParameters& design);

// The values entered are numbers, each at least its lower limit, and the
// soil constants are those of the soil type.
void CheckStoredValues(const DesignParameters& design);

// The result fields show their values as the results panel forms
// them, a value that is not finite as a dash and only under the invalid-results
// warning; the warning line is the one the design calls for.
void CheckResultsPanel(const Screen& screen, const DesignParameters& design,
                       const DesignResults& results);

// After Quit: the whole screen blank, light grey on black, cursor top-left.
void CheckQuitScreen(const Screen& screen);

}  // namespace varlock::checks
