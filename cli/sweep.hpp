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

namespace varlock {

// A result that a chart can show: one of the eighteen, or a radiated-power
// figure; by its place, the eighteen first.
inline constexpr std::size_t kPlottableCount = kShownResultCount + kRadiatedFigures.size();

struct Plottable {
  std::string_view key;
  std::string_view name;
  std::string_view unit;
};

// The result of --y at `place` (below kPlottableCount): the one list that
// --y, its messages and the web page's panel all walk.
Plottable PlottableAt(std::size_t place);

std::optional<std::size_t> FindPlottable(std::string_view key);
std::string PlottableKeys();  // "coil_inductance_uH, ..., eirp_W"

struct ChartRequest {
  std::string path;
  std::vector<std::size_t> results;  // plottable places, each once
};

// One destination of a sweep's rows, in its format.
struct SweepRows {
  const OutputFormat* format;
  Output* out;
};

// Writes every design of `request` to each of `rows` (none: only the
// chart), from one evaluation of each design, then the chart (path "-":
// standard output). The chart is checked,
// and its destination opened, before any row. Returns the exit status: 0;
// 2 when the chart cannot be made or its destination cannot be written
// (nothing was written); 1 when the output or the chart failed on the way,
// or the chart would be empty; `error` says why.
int RunSweep(const DesignRequest& request, std::span<const SweepRows> rows,
             const std::optional<ChartRequest>& chart, int workers, std::string& error);

// The same, to `out` in `format` (null: only the chart).
int RunSweep(const DesignRequest& request, const OutputFormat* format,
             const std::optional<ChartRequest>& chart, int workers, Output& out,
             std::string& error);

}  // namespace varlock
