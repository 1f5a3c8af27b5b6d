#include "model/elementary.hpp"

#include "model/maths/functions.hpp"

namespace varlock {

namespace {

// Stands in for pi/2, whose cosine would make the tangent meaningless.
constexpr double kNearQuarterTurn = 1.57078;

// exp(35) is about 1.6e15: large enough for any attenuation of interest and
// far from overflow.
constexpr double kHyperbolicArgumentLimit = 35;

double ClampHyperbolicArgument(double x) {
  return x > kHyperbolicArgumentLimit ? kHyperbolicArgumentLimit : x;
}

}  // namespace

double SafeTan(double x) {
  if (x == kPi / 2) x = kNearQuarterTurn;
  return maths::sin(x) / maths::cos(x);
}

double SafeTanh(double x) {
  x = ClampHyperbolicArgument(x);
  const double e = maths::exp(x);
  return (e - 1 / e) / (e + 1 / e);
}

double SafeCosh(double x) {
  x = ClampHyperbolicArgument(x);
  return (maths::exp(x) + maths::exp(-x)) / 2;
}

double SafeSinh(double x) {
  x = ClampHyperbolicArgument(x);
  return (maths::exp(x) - maths::exp(-x)) / 2;
}

}  // namespace varlock
