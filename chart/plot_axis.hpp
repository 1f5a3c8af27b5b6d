// An axis of a chart: its range, linear or logarithmic scale, its ticks and
// their labels.
#pragma once

#include <cmath>
#include <string>
#include <vector>

namespace varlock {

// The finite values seen, lowest and highest.
struct Range {
  double low = INFINITY;
  double high = -INFINITY;
  void Take(double value);
  bool empty() const { return !(low <= high); }
  // Above zero and over more than a hundredfold: worth a logarithmic axis.
  bool SpansDecades() const;
};

struct Axis {
  double low = 0;
  double high = 1;
  bool logarithmic = false;
  std::vector<double> ticks;

  // Where `value` lies between low (0) and high (1).
  double Fraction(double value) const;
  bool Holds(double value) const { return std::isfinite(value) && (!logarithmic || value > 0); }
};

// An axis over `range` with a handful of ticks, widened to whole ticks
// when `widen`. However close or far apart the values, the ticks are few.
Axis MakeAxis(Range range, bool logarithmic, bool widen);

// The labels of the ticks, all in one style: plain decimals, or all with a
// power of ten ("2×10⁶") where some tick needs one; as many digits as tell
// neighbouring ticks apart.
std::vector<std::string> TickLabels(const Axis& axis);

}  // namespace varlock
