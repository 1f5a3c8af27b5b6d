#include "model/maths/functions.hpp"

#include <algorithm>
#include <cmath>

// musl's functions, renamed by model/maths/musl/names.h: C names, as musl
// spells them.
// NOLINTBEGIN(readability-identifier-naming)
extern "C" {
double varlock_musl_sin(double x);
double varlock_musl_cos(double x);
double varlock_musl_atan(double x);
double varlock_musl_exp(double x);
double varlock_musl_log(double x);
double varlock_musl_log10(double x);
double varlock_musl_pow(double x, double y);
double varlock_musl_hypot(double x, double y);
}
// NOLINTEND(readability-identifier-naming)

namespace varlock::maths {

double sin(double x) {
  return varlock_musl_sin(x);
}
double cos(double x) {
  return varlock_musl_cos(x);
}
double atan(double x) {
  return varlock_musl_atan(x);
}
double exp(double x) {
  return varlock_musl_exp(x);
}
double log(double x) {
  return varlock_musl_log(x);
}
double log10(double x) {
  return varlock_musl_log10(x);
}
double pow(double x, double y) {
  return varlock_musl_pow(x, y);
}
double hypot(double x, double y) {
  return varlock_musl_hypot(x, y);
}

// Scaled by the largest magnitude, in exact operations and sqrt alone.
double hypot(double x, double y, double z) {
  x = std::fabs(x);
  y = std::fabs(y);
  z = std::fabs(z);
  if (std::isinf(x) || std::isinf(y) || std::isinf(z)) return HUGE_VAL;
  if (std::isnan(x + y + z)) return x + y + z;
  const double largest = std::max({x, y, z});
  if (largest == 0) return 0;
  x /= largest;
  y /= largest;
  z /= largest;
  return largest * std::sqrt(x * x + y * y + z * z);
}

}  // namespace varlock::maths
