// The model's tangent and hyperbolic functions. They keep one evaluation
// finite where a plain tangent would be taken at pi/2 or an exponential would
// grow without bound.
#pragma once

namespace varlock {

// The one value of pi for the whole model.
inline constexpr double kPi = 3.14159265358979323846;

// sin(x) / cos(x), with an argument of exactly pi/2 replaced by 1.57078.
double SafeTan(double x);

// Hyperbolic tangent, cosine and sine built on the exponential; an argument
// above 35 is taken as 35. Negative arguments are not clamped.
double SafeTanh(double x);
double SafeCosh(double x);
double SafeSinh(double x);

}  // namespace varlock
