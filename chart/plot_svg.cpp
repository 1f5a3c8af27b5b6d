#include "chart/plot_svg.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "text/fixed_point.hpp"

namespace varlock {

namespace {

constexpr double kLeft = 90;  // room for the left ticks and the axis name
constexpr double kFrameHeight = 440;
constexpr double kTitleTop = 30;  // above the frame when there is no title
constexpr double kTitleLine = 18;
constexpr double kBelowFrame = 70;  // the swept value's ticks and name
constexpr double kRightAxisRoom = 90;
constexpr double kLegendLine = 20;
constexpr double kCharacterWidth = 7.5;  // of the 13-pixel sans-serif, generously
constexpr double kLeastWidth = 720;
constexpr std::size_t kUnitWords = 40;  // an axis name longer than this says only the unit

constexpr std::array<std::string_view, 10> kColours{"#1f77b4", "#d62728", "#2ca02c", "#ff7f0e",
                                                    "#9467bd", "#8c564b", "#e377c2", "#7f7f7f",
                                                    "#bcbd22", "#17becf"};
constexpr std::string_view kSecondTenDash = "10 4";  // the curves after the tenth colour
constexpr std::string_view kNotHoldingDash = "2 4";  // designs whose results do not hold
constexpr std::string_view kNotHoldingNote = "dotted: outside the range in which the results hold";
constexpr std::string_view kMarkColour = "#b8860b";  // the strip along the foot of the frame
constexpr double kMarkHeight = 6;
constexpr double kMarkReach = 2;  // pixels either side of a marked column, so that one shows
constexpr std::string_view kMarkNote = "marked at the foot: ";

constexpr double kRight = kLeft + kPlotWidth;

std::string Coordinate(double value) {
  return FormatFixed(value, 0, 2);
}

std::string_view Colour(std::size_t curve) {
  return kColours[curve % kColours.size()];
}

std::string Stroke(std::size_t curve, bool results_hold) {
  const std::string_view dash = !results_hold              ? kNotHoldingDash
                                : curve >= kColours.size() ? kSecondTenDash
                                                           : "";
  return "stroke=\"" + std::string(Colour(curve)) + "\" stroke-width=\"2\"" +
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

// Characters as a reader counts them: UTF-8 lead bytes only.
std::size_t Width(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char ch) {
    return (static_cast<unsigned char>(ch) & 0xc0) != 0x80;
  }));
}

std::string WithUnit(const std::string& name, const std::string& unit) {
  return unit.empty() ? name : name + " (" + unit + ")";
}

// The units of the results in the order they first appear.
std::vector<std::string> UnitsOf(const Plot& plot) {
  std::vector<std::string> units;
  for (const PlotResult& result : plot.results) {
    if (std::find(units.begin(), units.end(), result.unit) == units.end()) {
      units.push_back(result.unit);
    }
  }
  return units;
}

// The names of an axis's results with their unit once; only the unit when
// the names would not fit beside the axis (the legend names them).
std::string AxisName(const Plot& plot, const std::vector<bool>& on_right, bool right) {
  std::string names;
  std::string unit;
  std::size_t count = 0;
  for (std::size_t i = 0; i < plot.results.size(); ++i) {
    if (on_right[i] != right) continue;
    names += (names.empty() ? "" : ", ") + plot.results[i].name;
    unit = plot.results[i].unit;
    ++count;
  }
  if (count == 0) return "";
  if (Width(names) <= kUnitWords) return WithUnit(names, unit);
  return unit.empty() ? "counts and ratios" : "values in " + unit;
}

// `text` in lines of at most `width` characters, broken after its commas.
std::vector<std::string> Wrapped(const std::string& text, std::size_t width) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.size();
    if (Width(std::string_view(text).substr(begin)) > width) {
      end = text.rfind(", ", begin + width);
      if (end == std::string::npos || end <= begin) end = text.find(", ", begin + width);
      end = end == std::string::npos ? text.size() : end + 1;
    }
    lines.push_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
  return lines;
}

// The names of the marks that any design carries.
std::string MarkNote(const Plot& plot, std::uint32_t marks) {
  std::string names;
  for (std::size_t bit = 0; bit < plot.marks.size(); ++bit) {
    if ((marks >> bit & 1U) != 0) names += (names.empty() ? "" : ", ") + plot.marks[bit];
  }
  return std::string(kMarkNote) + names;
}

// A strip along the foot of the frame under every pixel column with a mark,
// one rectangle for each run of them, reaching a little either side.
void AppendMarks(std::string& out, const PlotPoints& points, double bottom) {
  const std::vector<std::uint32_t>& marks = points.ColumnMarks();
  for (std::size_t column = 0; column < marks.size(); ++column) {
    if (marks[column] == 0) continue;
    std::size_t end = column;
    while (end + 1 < marks.size() && marks[end + 1] != 0) ++end;
    out += "<rect x=\"" + Coordinate(kLeft + static_cast<double>(column) - kMarkReach) + "\" y=\"" +
           Coordinate(bottom - kMarkHeight) + "\" width=\"" +
           Coordinate(static_cast<double>(end - column + 1) + 2 * kMarkReach) + "\" height=\"" +
           Coordinate(kMarkHeight) + "\" fill=\"" + std::string(kMarkColour) + "\"/>\n";
    column = end;
  }
}

void AppendRuns(std::string& out, const PlotPoints& points, std::size_t curve, bool results_hold,
                const Axis& x_axis, const Axis& y_axis, double top) {
  const auto x_at = [&](const PlotPoints::Point& point) {
    return Coordinate(kLeft + x_axis.Fraction(point.x) * kPlotWidth);
  };
  const auto y_at = [&](const PlotPoints::Point& point) {
    return Coordinate(top + kFrameHeight - y_axis.Fraction(point.y) * kFrameHeight);
  };
  for (const std::vector<PlotPoints::Point>& run : points.Runs(curve, results_hold)) {
    if (run.size() == 1) {
      const std::string colour(Colour(curve));
      out += "<circle cx=\"" + x_at(run[0]) + "\" cy=\"" + y_at(run[0]) + "\" r=\"3\" " +
             (results_hold ? "fill=\"" + colour + "\""
                           : "fill=\"white\" stroke=\"" + colour + "\" stroke-width=\"1.5\"") +
             "/>\n";
      continue;
    }
    out += "<polyline fill=\"none\" " + Stroke(curve, results_hold) + " points=\"";
    for (std::size_t k = 0; k < run.size(); ++k) {
      out += (k == 0 ? "" : " ") + x_at(run[k]) + "," + y_at(run[k]);
    }
    out += "\"/>\n";
  }
}

}  // namespace

std::string PlotRefusal(const Plot& plot) {
  const std::vector<std::string> units = UnitsOf(plot);
  if (units.size() > kMostUnits) {
    std::string listed;
    for (const std::string& unit : units) {
      listed += (listed.empty() ? "" : ", ") + (unit.empty() ? std::string("no unit") : unit);
    }
    return "the results are in " + std::to_string(units.size()) + " units (" + listed +
           "); a chart has an axis for one unit on each side, two units at most";
  }
  if (plot.curves.size() > kMostCurves) {
    return "a chart draws at most " + std::to_string(kMostCurves) + " curves, not " +
           std::to_string(plot.curves.size());
  }
  return "";
}

ValueAxes ChooseValueAxes(const Plot& plot, const PlotPoints& points) {
  ValueAxes axes;
  const std::vector<std::string> units = UnitsOf(plot);
  for (const PlotResult& result : plot.results) {
    axes.on_right.push_back(!units.empty() && result.unit != units[0]);
  }
  for (std::size_t i = 0; i < plot.curves.size(); ++i) {
    Range& side = axes.on_right[plot.curves[i].result] ? axes.right : axes.left;
    side.Take(points.CurveRange(i).low);
    side.Take(points.CurveRange(i).high);
  }
  axes.left_logarithmic = axes.left.SpansDecades();
  axes.right_logarithmic = axes.right.SpansDecades();
  return axes;
}

std::string PlotSvg(const Plot& plot, const PlotPoints& points) {
  const ValueAxes choice = ChooseValueAxes(plot, points);
  const bool two_axes =
      std::find(choice.on_right.begin(), choice.on_right.end(), true) != choice.on_right.end();
  const Axis x_axis = SweptAxis(plot);
  const Axis left = MakeAxis(choice.left, choice.left_logarithmic, true);
  const Axis right = MakeAxis(choice.right, choice.right_logarithmic, true);

  std::vector<std::string> labels;
  std::size_t longest = 0;
  for (const PlotCurve& curve : plot.curves) {
    const PlotResult& result = plot.results[curve.result];
    labels.push_back(WithUnit(result.name, result.unit) + curve.qualifier +
                     (choice.on_right[curve.result] ? ", right axis" : ""));
    longest = std::max(longest, Width(labels.back()));
  }
  if (points.AnyNotHolding()) longest = std::max(longest, Width(kNotHoldingNote));
  const std::string mark_note = MarkNote(plot, points.AllMarks());
  const bool marked = points.AllMarks() != 0;
  if (marked) longest = std::max(longest, Width(mark_note));
  const double legend = kRight + (two_axes ? kRightAxisRoom : 0) + 20;
  const double width = std::max(
      kLeastWidth, std::ceil(legend + 40 + kCharacterWidth * static_cast<double>(longest)));
  const std::vector<std::string> title =
      Wrapped(plot.title, static_cast<std::size_t>((width - 40) / kCharacterWidth));
  const double top = kTitleTop + kTitleLine * static_cast<double>(title.size());
  const double bottom = top + kFrameHeight;
  const std::size_t legend_lines =
      plot.curves.size() + (points.AnyNotHolding() ? 1 : 0) + (marked ? 1 : 0);
  const double height = std::max(bottom + kBelowFrame,
                                 top + kTitleTop + kLegendLine * static_cast<double>(legend_lines));

  std::string out;
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Coordinate(width) + "\" height=\"" +
         Coordinate(height) + "\" viewBox=\"0 0 " + Coordinate(width) + " " + Coordinate(height) +
         "\" font-family=\"sans-serif\" font-size=\"13\">\n";
  out += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  for (std::size_t i = 0; i < title.size(); ++i) {
    out +=
        Text(20, kTitleTop - 6 + kTitleLine * static_cast<double>(i), title[i], "fill=\"#333333\"");
  }

  const auto x_of = [&](double value) { return kLeft + x_axis.Fraction(value) * kPlotWidth; };
  const auto y_of = [&](const Axis& axis, double value) {
    return bottom - axis.Fraction(value) * kFrameHeight;
  };
  // The grid follows the swept value and the left axis.
  out += "<g stroke=\"#dddddd\" stroke-width=\"1\">\n";
  for (double tick : x_axis.ticks) out += Line(x_of(tick), top, x_of(tick), bottom);
  for (double tick : left.ticks) out += Line(kLeft, y_of(left, tick), kRight, y_of(left, tick));
  out += "</g>\n";
  const std::vector<std::string> x_labels = TickLabels(x_axis);
  out += "<g text-anchor=\"middle\">\n";
  for (std::size_t i = 0; i < x_labels.size(); ++i) {
    out += Text(x_of(x_axis.ticks[i]), bottom + 20, x_labels[i]);
  }
  out += "</g>\n";
  const std::vector<std::string> left_labels = TickLabels(left);
  out += "<g text-anchor=\"end\">\n";
  for (std::size_t i = 0; i < left_labels.size(); ++i) {
    out += Text(kLeft - 8, y_of(left, left.ticks[i]) + 4, left_labels[i]);
  }
  out += "</g>\n";
  out += Text((kLeft + kRight) / 2, bottom + 50, WithUnit(plot.swept.name, plot.swept.unit),
              "text-anchor=\"middle\"");
  const double middle = (top + bottom) / 2;
  out += Text(24, middle, AxisName(plot, choice.on_right, false),
              "text-anchor=\"middle\" transform=\"rotate(-90 24 " + Coordinate(middle) + ")\"");
  if (two_axes) {
    const std::vector<std::string> right_labels = TickLabels(right);
    out += "<g text-anchor=\"start\">\n";
    for (std::size_t i = 0; i < right_labels.size(); ++i) {
      const double y = y_of(right, right.ticks[i]);
      out += Line(kRight, y, kRight + 5, y, "stroke=\"black\"");
      out += Text(kRight + 8, y + 4, right_labels[i]);
    }
    out += "</g>\n";
    const double x = kRight + kRightAxisRoom - 16;
    out += Text(x, middle, AxisName(plot, choice.on_right, true),
                "text-anchor=\"middle\" transform=\"rotate(90 " + Coordinate(x) + " " +
                    Coordinate(middle) + ")\"");
  }

  // The curves, clipped to the frame.
  const std::string frame = "x=\"" + Coordinate(kLeft) + "\" y=\"" + Coordinate(top) +
                            "\" width=\"" + Coordinate(kPlotWidth) + "\" height=\"" +
                            Coordinate(kFrameHeight) + "\"";
  out += "<clipPath id=\"frame\"><rect " + frame + "/></clipPath>\n";
  out += "<g clip-path=\"url(#frame)\">\n";
  for (std::size_t i = 0; i < plot.curves.size(); ++i) {
    const Axis& axis = choice.on_right[plot.curves[i].result] ? right : left;
    AppendRuns(out, points, i, true, x_axis, axis, top);
    AppendRuns(out, points, i, false, x_axis, axis, top);
  }
  AppendMarks(out, points, bottom);
  out += "</g>\n";
  out += "<rect " + frame + " fill=\"none\" stroke=\"black\"/>\n";

  for (std::size_t i = 0; i < legend_lines; ++i) {
    const double y = top + kLegendLine * (static_cast<double>(i) + 0.5);
    if (marked && i + 1 == legend_lines) {
      out += "<rect x=\"" + Coordinate(legend) + "\" y=\"" + Coordinate(y - kMarkHeight / 2) +
             "\" width=\"30\" height=\"" + Coordinate(kMarkHeight) + "\" fill=\"" +
             std::string(kMarkColour) + "\"/>\n";
      out += Text(legend + 38, y + 4, mark_note);
      continue;
    }
    const bool note = i == plot.curves.size();
    out += Line(legend, y, legend + 30, y,
                note ? "stroke=\"#555555\" stroke-width=\"2\" stroke-dasharray=\"" +
                           std::string(kNotHoldingDash) + "\""
                     : Stroke(i, true));
    out += Text(legend + 38, y + 4, note ? std::string(kNotHoldingNote) : labels[i]);
  }
  out += "</svg>\n";
  return out;
}

}  // namespace varlock
