#include "chart/plot_points.hpp"

#include <algorithm>

namespace varlock {

namespace {

constexpr std::size_t kColumns = static_cast<std::size_t>(kPlotWidth) + 1;

}  // namespace

Axis SweptAxis(const Plot& plot) {
  Range range;
  range.Take(plot.x_first);
  range.Take(plot.x_last);
  return MakeAxis(range, plot.x_logarithmic, false);
}

PlotPoints::PlotPoints(const Plot& plot)
    : x_axis_(SweptAxis(plot)),
      columns_(kColumns),
      cells_(plot.curves.size() * 2 * kColumns),
      ranges_(plot.curves.size()) {}

std::size_t PlotPoints::ColumnOf(double x) const {
  const double column = std::floor(x_axis_.Fraction(x) * kPlotWidth);
  if (!(column > 0)) return 0;
  return std::min(columns_ - 1, static_cast<std::size_t>(column));
}

PlotPoints::Column& PlotPoints::At(std::size_t curve, bool results_hold, std::size_t column) {
  return cells_[(curve * 2 + (results_hold ? 0 : 1)) * columns_ + column];
}

const PlotPoints::Column& PlotPoints::At(std::size_t curve, bool results_hold,
                                         std::size_t column) const {
  return cells_[(curve * 2 + (results_hold ? 0 : 1)) * columns_ + column];
}

void PlotPoints::Take(std::size_t curve, std::size_t row, double x, double y, bool results_hold) {
  const std::size_t column = ColumnOf(x);
  const auto gap = [&](bool series) {
    Column& cell = At(curve, series, column);
    if (!cell.gapped) {
      cell.gapped = true;
      cell.gap_first = cell.gap_last = row;
    }
    cell.gap_first = std::min(cell.gap_first, row);
    cell.gap_last = std::max(cell.gap_last, row);
  };
  if (!std::isfinite(y) || !x_axis_.Holds(x)) {
    gap(true);
    gap(false);
    return;
  }
  ranges_[curve].Take(y);
  any_not_holding_ = any_not_holding_ || !results_hold;
  gap(!results_hold);
  Column& cell = At(curve, results_hold, column);
  const Point point{row, x, y};
  if (!cell.drawn) {
    cell = {point, point, point, point, true, cell.gap_first, cell.gap_last, cell.gapped};
    return;
  }
  // Ties go to the earlier row, so that the order of the calls never shows.
  if (row < cell.first.row) cell.first = point;
  if (row > cell.last.row) cell.last = point;
  if (y < cell.lowest.y || (y == cell.lowest.y && row < cell.lowest.row)) cell.lowest = point;
  if (y > cell.highest.y || (y == cell.highest.y && row < cell.highest.row)) cell.highest = point;
}

bool PlotPoints::empty() const {
  return std::all_of(ranges_.begin(), ranges_.end(),
                     [](const Range& range) { return range.empty(); });
}

std::vector<std::vector<PlotPoints::Point>> PlotPoints::Runs(std::size_t curve,
                                                             bool results_hold) const {
  // Whether a row of the series' gaps lies strictly between rows a and b,
  // in the columns from `from` to `to`.
  const auto gap_between = [&](std::size_t a, std::size_t b, std::size_t from, std::size_t to) {
    const std::size_t low = std::min(a, b);
    const std::size_t high = std::max(a, b);
    for (std::size_t column = from; column <= to; ++column) {
      const Column& cell = At(curve, results_hold, column);
      if (cell.gapped && std::max(cell.gap_first, low + 1) <= std::min(cell.gap_last, high - 1)) {
        return true;
      }
    }
    return false;
  };
  std::vector<std::vector<Point>> runs;
  bool have_previous = false;
  Point previous{};
  std::size_t previous_column = 0;
  for (std::size_t column = 0; column < columns_; ++column) {
    const Column& cell = At(curve, results_hold, column);
    if (!cell.drawn) continue;
    std::vector<Point> kept{cell.first, cell.lowest, cell.highest, cell.last};
    std::sort(kept.begin(), kept.end(), [](const Point& a, const Point& b) {
      return a.x != b.x ? a.x < b.x : a.row < b.row;
    });
    kept.erase(std::unique(kept.begin(), kept.end(),
                           [](const Point& a, const Point& b) { return a.row == b.row; }),
               kept.end());
    for (const Point& point : kept) {
      if (!have_previous || gap_between(previous.row, point.row, previous_column, column)) {
        runs.emplace_back();
      }
      runs.back().push_back(point);
      have_previous = true;
      previous = point;
      previous_column = column;
    }
  }
  return runs;
}

}  // namespace varlock
