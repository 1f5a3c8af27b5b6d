// Numbers in files: the shortest text that reads back as exactly the same
// double ("137", "10.4", "1e-05").
#pragma once

#include <cstddef>
#include <string>

namespace varlock {

// Appends the shortest exact form of a finite value: of fixed point and
// exponent form the one with fewer characters, fixed point on a tie. A value
// that is not a finite number appends nothing.
void AppendShortest(std::string& out, double value);

std::string ShortestText(double value);

// The number of characters AppendShortest would append.
std::size_t ShortestLength(double value);

// The shortest exact digits of a finite value in one form only: fixed point
// ("0.0000001", "1152921504606846976") or exponent form ("1e-07", "2.5e+06").
std::string ShortestFixedText(double value);
std::string ShortestExponentText(double value);

// A value in exponent form with `decimals` after the point, as printf's %.*e.
std::string ExponentText(double value, int decimals);

// A value to `digits` significant decimal digits, trailing zeros dropped,
// in exponent form where printf's %g would use it ("137", "1e+06").
std::string SignificantText(double value, int digits);

// The value rounded to `digits` significant decimal digits.
double RoundedToSignificant(double value, int digits);

}  // namespace varlock
