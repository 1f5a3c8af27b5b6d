// Numbers as the screen writes them: fixed point in a field, or exponent
// form where fixed point would not fit.
#pragma once

#include <string>

namespace varlock {

// The fixed-point text of a value: rounded to `decimals`, right-aligned in
// `width`, in full when wider. A value that is not a finite number is shown
// as a dash; a value that rounds to zero carries no minus sign.
std::string FormatFixed(double value, int width, int decimals);

// A finite value in exponent form with as many significant digits (up to
// seven) as fit in `room` characters; the shortest form when none fits.
std::string FormatExponent(double value, int room);

}  // namespace varlock
