// Numbers in files: the shortest text that reads back as exactly the same
// double ("137", "10.4", "1e-05").
#pragma once

#include <string>

namespace varlock {

// Appends the shortest exact form of a finite value; a value that is not a
// finite number appends nothing.
void AppendShortest(std::string& out, double value);

std::string ShortestText(double value);

// The value rounded to `digits` significant decimal digits.
double RoundedToSignificant(double value, int digits);

}  // namespace varlock
