// A chart of results against a swept value, as SVG: a title naming the
// values held fixed, axes with names, units and ticks, a legend, one curve
// per result (and per value of a second swept value). A value that is not a
// finite number leaves a gap in its curve; a design whose results do not
// hold is drawn dashed.
#pragma once

#include <string>
#include <vector>

#include "chart/plot_axis.hpp"
#include "chart/plot_points.hpp"

namespace varlock {

// Why `plot` cannot be drawn (more units or curves than it has room for),
// or empty.
std::string PlotRefusal(const Plot& plot);

// The side of each result's axis, and the scale of each side: the first
// unit on the left, a second on the right. An axis is logarithmic when its
// values are all above zero and span more than a hundredfold.
struct ValueAxes {
  std::vector<bool> on_right;  // by result
  bool left_logarithmic = false;
  bool right_logarithmic = false;
  Range left;  // the values read on each side
  Range right;
};

ValueAxes ChooseValueAxes(const Plot& plot, const PlotPoints& points);

std::string PlotSvg(const Plot& plot, const PlotPoints& points);

}  // namespace varlock
