#include "chart/plot_svg.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string_view>

#include "text/fixed_point.hpp"
#include "text/shortest_number.hpp"

namespace varlock {

namespace {

constexpr double kLeft = 90;  // room for the left ticks and the axis name
constexpr double kTop = 30;
constexpr double kRight = 640;
constexpr double kBottom = 470;
constexpr double kHeight = 540;  // room below for the swept value's ticks and name
constexpr double kRightAxisRoom = 90;
constexpr double kLegendLine = 20;
constexpr double kCharacterWidth = 7.5;  // of the 13-pixel sans-serif, generously
constexpr int kTickTarget = 6;
constexpr double kSharedAxisRatio = 100;
constexpr std::size_t kPointsPerColumn = 4;

constexpr std::array<std::string_view, 10> kColours{"#1f77b4", "#d62728", "#2ca02c", "#ff7f0e",
                                                    "#9467bd", "#8c564b", "#e377c2", "#7f7f7f",
                                                    "#bcbd22", "#17becf"};
constexpr std::array<std::string_view, 4> kDashes{"", "7 4", "2 3", "9 3 2 3"};

std::string Coordinate(double value) {
  return FormatFixed(value, 0, 2);
}

// Ten colours, then the same ten dashed, and so on.
std::string Stroke(std::size_t curve) {
  const std::string_view dash = kDashes[(curve / kColours.size()) % kDashes.size()];
  return "stroke=\"" + std::string(kColours[curve % kColours.size()]) + "\" stroke-width=\"2\"" +
         (dash.empty() ? "" : " stroke-dasharray=\"" + std::string(dash) + "\"");
}

std::string Escaped(std::string_view text) {
  std::string out;
  for (char ch : text) {
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += ch;
    }
  }
  return out;
}

std::string Text(double x, double y, std::string_view text, std::string_view attributes = {}) {
  return "<text x=\"" + Coordinate(x) + "\" y=\"" + Coordinate(y) + "\"" +
         (attributes.empty() ? "" : " " + std::string(attributes)) + ">" + Escaped(text) +
         "</text>\n";
}

std::string Line(double x1, double y1, double x2, double y2, std::string_view attributes = {}) {
  return "<line x1=\"" + Coordinate(x1) + "\" y1=\"" + Coordinate(y1) + "\" x2=\"" +
         Coordinate(x2) + "\" y2=\"" + Coordinate(y2) + "\"" +
         (attributes.empty() ? "" : " " + std::string(attributes)) + "/>\n";
}

// A tick value as a label: six significant digits at most, as short as that allows.
std::string TickLabel(double value) {
  const std::string label = SignificantText(value, 6);
  return label == "-0" ? "0" : label;
}

struct Range {
  double low = INFINITY;
  double high = -INFINITY;
  void Take(double value) {
    if (!std::isfinite(value)) return;
    low = std::min(low, value);
    high = std::max(high, value);
  }
  bool empty() const { return !(low <= high); }
  bool SpansDecades() const { return low > 0 && high / low > kSharedAxisRatio; }
};

// One axis: its range, scale and ticks.
struct Axis {
  double low = 0;
  double high = 1;
  bool logarithmic = false;
  std::vector<double> ticks;

  double Fraction(double value) const {
    if (logarithmic) return std::log10(value / low) / std::log10(high / low);
    return (value - low) / (high - low);
  }
  bool Holds(double value) const { return std::isfinite(value) && (!logarithmic || value > 0); }
};

// 1, 2 or 5 times a power of ten, at least `rough`.
double NiceStep(double rough) {
  const double decade = std::pow(10.0, std::floor(std::log10(rough)));
  for (double multiple : {1.0, 2.0, 5.0}) {
    if (multiple * decade >= rough * (1 - 1e-9)) return multiple * decade;
  }
  return 10 * decade;
}

void LinearTicks(Axis& axis, bool widen) {
  const double step = NiceStep((axis.high - axis.low) / kTickTarget);
  if (widen) {
    axis.low = RoundedToSignificant(std::floor(axis.low / step + 1e-9) * step, 12);
    axis.high = RoundedToSignificant(std::ceil(axis.high / step - 1e-9) * step, 12);
  }
  for (double k = std::ceil(axis.low / step - 1e-9); k * step <= axis.high + step * 1e-9; ++k) {
    axis.ticks.push_back(RoundedToSignificant(k * step, 12));
  }
}

void LogarithmicTicks(Axis& axis, bool widen) {
  if (widen) {
    axis.low = std::pow(10.0, std::floor(std::log10(axis.low) + 1e-9));
    axis.high = std::pow(10.0, std::ceil(std::log10(axis.high) - 1e-9));
  }
  const int first = static_cast<int>(std::floor(std::log10(axis.low)));
  const int last = static_cast<int>(std::ceil(std::log10(axis.high)));
  for (const std::vector<double>& multiples :
       {std::vector<double>{1}, std::vector<double>{1, 2, 5}}) {
    axis.ticks.clear();
    for (int decade = first; decade <= last; ++decade) {
      for (double multiple : multiples) {
        const double tick = RoundedToSignificant(multiple * std::pow(10.0, decade), 12);
        if (tick >= axis.low * (1 - 1e-9) && tick <= axis.high * (1 + 1e-9)) {
          axis.ticks.push_back(tick);
        }
      }
    }
    if (axis.ticks.size() >= 3) return;
  }
  // Less than a decade: steps of the linear kind, spaced logarithmically.
  axis.ticks.clear();
  LinearTicks(axis, false);
}

// An axis over `range`, widened to whole ticks when `widen`.
Axis MakeAxis(Range range, bool logarithmic, bool widen) {
  Axis axis;
  axis.logarithmic = logarithmic;
  if (range.empty()) {
    range = logarithmic ? Range{1, 10} : Range{0, 1};
  } else if (range.low == range.high) {
    const double spread = range.low == 0 ? 1 : std::fabs(range.low) / 10;
    range = logarithmic ? Range{range.low / 2, range.high * 2}
                        : Range{range.low - spread, range.high + spread};
  }
  axis.low = range.low;
  axis.high = range.high;
  if (logarithmic) {
    LogarithmicTicks(axis, widen);
  } else {
    LinearTicks(axis, widen);
  }
  return axis;
}

std::string WithUnit(const std::string& name, const std::string& unit) {
  return unit.empty() ? name : name + " (" + unit + ")";
}

// The names of an axis's results, with the unit once when they share one.
std::string AxisName(const Plot& plot, const std::vector<bool>& on_right, bool right) {
  std::vector<const PlotResult*> results;
  for (std::size_t i = 0; i < plot.results.size(); ++i) {
    if (on_right[i] == right) results.push_back(&plot.results[i]);
  }
  if (results.empty()) return "";
  const bool one_unit = std::all_of(results.begin(), results.end(), [&](const PlotResult* result) {
    return result->unit == results[0]->unit;
  });
  std::string name;
  for (const PlotResult* result : results) {
    if (!name.empty()) name += ", ";
    name += one_unit ? result->name : WithUnit(result->name, result->unit);
  }
  return one_unit ? WithUnit(name, results[0]->unit) : name;
}

std::vector<Range> ResultRanges(const Plot& plot) {
  std::vector<Range> ranges(plot.results.size());
  for (const PlotCurve& curve : plot.curves) {
    for (double value : curve.y) ranges[curve.result].Take(value);
  }
  return ranges;
}

double Magnitude(const Range& range) {
  return std::max(std::fabs(range.low), std::fabs(range.high));
}

// The values of the results on each side.
void SideRanges(const std::vector<Range>& ranges, const std::vector<bool>& on_right, Range& left,
                Range& right) {
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    Range& side = on_right[i] ? right : left;
    side.Take(ranges[i].low);
    side.Take(ranges[i].high);
  }
}

// The points of a run [begin, end) that the chart draws. Beyond a few points
// to a pixel column a long sweep draws each column's first, lowest, highest
// and last point only, in their order: the line looks the same and the file
// stays small.
std::vector<std::size_t> DrawnPoints(std::size_t begin, std::size_t end,
                                     const std::function<double(std::size_t)>& column_of,
                                     const std::vector<double>& y) {
  std::vector<std::size_t> drawn;
  if (end - begin <= kPointsPerColumn * static_cast<std::size_t>(kRight - kLeft)) {
    for (std::size_t i = begin; i < end; ++i) drawn.push_back(i);
    return drawn;
  }
  for (std::size_t first = begin; first < end;) {
    const double column = std::floor(column_of(first));
    std::size_t last = first;
    std::size_t lowest = first;
    std::size_t highest = first;
    while (last + 1 < end && std::floor(column_of(last + 1)) == column) {
      ++last;
      if (y[last] < y[lowest]) lowest = last;
      if (y[last] > y[highest]) highest = last;
    }
    std::size_t kept[] = {first, std::min(lowest, highest), std::max(lowest, highest), last};
    for (std::size_t i : kept) {
      if (drawn.empty() || drawn.back() != i) drawn.push_back(i);
    }
    first = last + 1;
  }
  return drawn;
}

void AppendCurve(std::string& out, const Plot& plot, const PlotCurve& curve, const Axis& x_axis,
                 const Axis& y_axis, std::size_t number) {
  const auto x_at = [&](std::size_t i) {
    return Coordinate(kLeft + x_axis.Fraction(plot.x[i]) * (kRight - kLeft));
  };
  const auto y_at = [&](std::size_t i) {
    return Coordinate(kBottom - y_axis.Fraction(curve.y[i]) * (kBottom - kTop));
  };
  const auto holds = [&](std::size_t i) {
    return x_axis.Holds(plot.x[i]) && y_axis.Holds(curve.y[i]);
  };
  const std::size_t count = std::min(plot.x.size(), curve.y.size());
  for (std::size_t i = 0; i < count;) {
    if (!holds(i)) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < count && holds(end)) ++end;
    if (end - i == 1) {
      out += "<circle cx=\"" + x_at(i) + "\" cy=\"" + y_at(i) + "\" r=\"3\" fill=\"" +
             std::string(kColours[number % kColours.size()]) + "\"/>\n";
    } else {
      out += "<polyline fill=\"none\" " + Stroke(number) + " points=\"";
      const auto column_of = [&](std::size_t k) {
        return x_axis.Fraction(plot.x[k]) * (kRight - kLeft);
      };
      const std::vector<std::size_t> drawn = DrawnPoints(i, end, column_of, curve.y);
      for (std::size_t k : drawn) out += (k == drawn.front() ? "" : " ") + x_at(k) + "," + y_at(k);
      out += "\"/>\n";
    }
    i = end;
  }
}

}  // namespace

ValueAxes ChooseValueAxes(const Plot& plot) {
  ValueAxes axes;
  axes.on_right.assign(plot.results.size(), false);
  const std::vector<Range> ranges = ResultRanges(plot);
  double largest = 0;
  double smallest = INFINITY;
  for (const Range& range : ranges) {
    if (range.empty() || Magnitude(range) == 0) continue;
    largest = std::max(largest, Magnitude(range));
    smallest = std::min(smallest, Magnitude(range));
  }
  if (largest / smallest > kSharedAxisRatio) {
    const double middle = std::sqrt(largest * smallest);
    for (std::size_t i = 0; i < ranges.size(); ++i) {
      axes.on_right[i] = !ranges[i].empty() && Magnitude(ranges[i]) < middle;
    }
  }
  Range left;
  Range right;
  SideRanges(ranges, axes.on_right, left, right);
  axes.left_logarithmic = left.SpansDecades();
  axes.right_logarithmic = right.SpansDecades();
  return axes;
}

std::string PlotSvg(const Plot& plot) {
  const ValueAxes choice = ChooseValueAxes(plot);
  const bool two_axes =
      std::find(choice.on_right.begin(), choice.on_right.end(), true) != choice.on_right.end();
  Range x_range;
  for (double value : plot.x) x_range.Take(value);
  Range left_range;
  Range right_range;
  SideRanges(ResultRanges(plot), choice.on_right, left_range, right_range);
  const Axis x_axis = MakeAxis(x_range, plot.x_logarithmic, false);
  const Axis left = MakeAxis(left_range, choice.left_logarithmic, true);
  const Axis right = MakeAxis(right_range, choice.right_logarithmic, true);

  std::vector<std::string> labels;
  std::size_t longest = 0;
  for (const PlotCurve& curve : plot.curves) {
    const PlotResult& result = plot.results[curve.result];
    labels.push_back(WithUnit(result.name, result.unit) + curve.qualifier +
                     (choice.on_right[curve.result] ? ", right axis" : ""));
    longest = std::max(longest, labels.back().size());
  }
  const double legend = kRight + (two_axes ? kRightAxisRoom : 0) + 20;
  const double width = std::ceil(legend + 40 + kCharacterWidth * static_cast<double>(longest));
  const double height =
      std::max(kHeight, kTop * 2 + kLegendLine * static_cast<double>(plot.curves.size()));

  std::string out;
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Coordinate(width) + "\" height=\"" +
         Coordinate(height) + "\" viewBox=\"0 0 " + Coordinate(width) + " " + Coordinate(height) +
         "\" font-family=\"sans-serif\" font-size=\"13\">\n";
  out += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";

  const auto x_of = [&](double value) { return kLeft + x_axis.Fraction(value) * (kRight - kLeft); };
  const auto y_of = [&](const Axis& axis, double value) {
    return kBottom - axis.Fraction(value) * (kBottom - kTop);
  };
  // The grid follows the swept value and the left axis.
  out += "<g stroke=\"#dddddd\" stroke-width=\"1\">\n";
  for (double tick : x_axis.ticks) out += Line(x_of(tick), kTop, x_of(tick), kBottom);
  for (double tick : left.ticks) out += Line(kLeft, y_of(left, tick), kRight, y_of(left, tick));
  out += "</g>\n";
  out += "<g text-anchor=\"middle\">\n";
  for (double tick : x_axis.ticks) out += Text(x_of(tick), kBottom + 20, TickLabel(tick));
  out += "</g>\n";
  out += "<g text-anchor=\"end\">\n";
  for (double tick : left.ticks) out += Text(kLeft - 8, y_of(left, tick) + 4, TickLabel(tick));
  out += "</g>\n";
  out += Text((kLeft + kRight) / 2, kBottom + 50, WithUnit(plot.swept.name, plot.swept.unit),
              "text-anchor=\"middle\"");
  const double middle = (kTop + kBottom) / 2;
  out += Text(24, middle, AxisName(plot, choice.on_right, false),
              "text-anchor=\"middle\" transform=\"rotate(-90 24 " + Coordinate(middle) + ")\"");
  if (two_axes) {
    out += "<g text-anchor=\"start\">\n";
    for (double tick : right.ticks) {
      out += Line(kRight, y_of(right, tick), kRight + 5, y_of(right, tick), "stroke=\"black\"");
      out += Text(kRight + 8, y_of(right, tick) + 4, TickLabel(tick));
    }
    out += "</g>\n";
    const double x = kRight + kRightAxisRoom - 16;
    out += Text(x, middle, AxisName(plot, choice.on_right, true),
                "text-anchor=\"middle\" transform=\"rotate(90 " + Coordinate(x) + " " +
                    Coordinate(middle) + ")\"");
  }

  // The curves, clipped to the frame.
  const std::string frame = "x=\"" + Coordinate(kLeft) + "\" y=\"" + Coordinate(kTop) +
                            "\" width=\"" + Coordinate(kRight - kLeft) + "\" height=\"" +
                            Coordinate(kBottom - kTop) + "\"";
  out += "<clipPath id=\"frame\"><rect " + frame + "/></clipPath>\n";
  out += "<g clip-path=\"url(#frame)\">\n";
  for (std::size_t i = 0; i < plot.curves.size(); ++i) {
    const PlotCurve& curve = plot.curves[i];
    AppendCurve(out, plot, curve, x_axis, choice.on_right[curve.result] ? right : left, i);
  }
  out += "</g>\n";
  out += "<rect " + frame + " fill=\"none\" stroke=\"black\"/>\n";

  for (std::size_t i = 0; i < plot.curves.size(); ++i) {
    const double y = kTop + kLegendLine * (static_cast<double>(i) + 0.5);
    out += Line(legend, y, legend + 30, y, Stroke(i));
    out += Text(legend + 38, y + 4, labels[i]);
  }
  out += "</svg>\n";
  return out;
}

}  // namespace varlock
