// The rows of a sweep, streamed in order while several cores evaluate and
// format them, and its chart.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/design_request.hpp"
#include "cli/output.hpp"
#include "cli/row_writer.hpp"
#include "model/figures.hpp"

namespace varlock {

// A figure that a chart can show, named as its CSV column is: any figure
// that a sweep writes of every design.
struct Plottable {
  const FigureGroup* group;
  const Figure* figure;
  std::string key;   // the group's prefix and the figure's key
  std::string name;  // as the chart's legend names it: a prefixed group's figure says its group
};

// Those of a sweep asked for `wanted`: the groups written for every design,
// and those that `wanted` asks for (the calibrated figures, with readings).
std::vector<const Plottable*> Plottables(const RowRequest& wanted = {});
// In either case; null if none.
const Plottable* FindPlottable(std::string_view key, const RowRequest& wanted = {});
// "coil_inductance_uH, ..., eirp_W"
std::string PlottableKeys(const RowRequest& wanted = {});

struct ChartRequest {
  std::string path;
  std::vector<const Plottable*> results;  // each once
};

// One destination of a sweep's rows, in its format.
struct SweepRows {
  const OutputFormat* format;
  Output* out;
};

// Writes every design of `request`, evaluated for `wanted`, to each of `rows` (none: only the
// chart), from one evaluation of each design, then the chart (path "-":
// standard output). The chart is checked,
// and its destination opened, before any row. Returns the exit status: 0;
// 2 when the chart cannot be made or its destination cannot be written
// (nothing was written); 1 when the output or the chart failed on the way,
// or the chart would be empty; `error` says why.
int RunSweep(const DesignRequest& request, const RowRequest& wanted,
             std::span<const SweepRows> rows, const std::optional<ChartRequest>& chart, int workers,
             std::string& error);

// The same, to `out` in `format` (null: only the chart).
int RunSweep(const DesignRequest& request, const RowRequest& wanted, const OutputFormat* format,
             const std::optional<ChartRequest>& chart, int workers, Output& out,
             std::string& error);

}  // namespace varlock
