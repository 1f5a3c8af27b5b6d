// A chart of results against a swept value, as SVG: axes with names, units
// and ticks, a legend, one curve per result (and per value of a second swept
// value). A value that is not a finite number leaves a gap in its curve.
#pragma once

#include <string>
#include <vector>

namespace varlock {

struct PlotResult {
  std::string name;
  std::string unit;  // empty for a count or a ratio
};

struct PlotCurve {
  std::size_t result;     // in Plot::results
  std::string qualifier;  // after the result in the legend, such as ", S = 3"
  std::vector<double> y;  // one per x
};

struct Plot {
  PlotResult swept;            // the value along the horizontal axis
  bool x_logarithmic = false;  // a geometric sweep
  std::vector<double> x;
  std::vector<PlotResult> results;
  std::vector<PlotCurve> curves;
};

// Results whose largest values lie more than a hundredfold apart do not
// share an axis: the larger ones take the left, the smaller ones the right,
// so that a loss of watts and a radiated power of milliwatts both show their
// course. An axis is logarithmic when its values are all above zero and
// span more than a hundredfold.
struct ValueAxes {
  std::vector<bool> on_right;  // by result
  bool left_logarithmic = false;
  bool right_logarithmic = false;
};

ValueAxes ChooseValueAxes(const Plot& plot);

std::string PlotSvg(const Plot& plot);

}  // namespace varlock
