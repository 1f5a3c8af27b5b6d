#include "cli/sweep.hpp"

#include <cmath>

#include "chart/plot_svg.hpp"
#include "cli/exit_status.hpp"
#include "store/text_file.hpp"
#include "sweep/ordered_chunks.hpp"
#include "text/plain_text.hpp"
#include "text/shortest_number.hpp"

namespace varlock {

namespace {

// Rows per chunk: enough that handing a chunk over costs little beside it,
// few enough that the chunks in flight hold a few megabytes.
constexpr std::size_t kChunkRows = 256;

struct Plottable {
  std::string_view key;
  std::string_view name;
  std::string_view unit;
};

Plottable PlottableAt(std::size_t place) {
  if (place < kShownResultCount) {
    const ShownResult& result = kShownResults[place];
    return {result.key, result.name, result.unit};
  }
  const RadiatedFigure& figure = kRadiatedFigures[place - kShownResultCount];
  return {figure.key, figure.name, figure.unit};
}

double PlottedValue(const DesignRow& row, std::size_t place) {
  return place < kShownResultCount ? row.shown[place] : row.radiated[place - kShownResultCount];
}

// The chart's points, the swept value first; the curves of the results in
// turn, each for every value of a second swept value.
Plot EmptyPlot(const DesignRequest& request, const ChartRequest& chart) {
  Plot plot;
  const SweepRange& first = request.swept[0].range;
  const DesignValue& swept = kDesignValues[request.swept[0].index];
  plot.swept = {std::string(1, swept.letter) + ", " + std::string(swept.name),
                std::string(swept.typed_unit)};
  plot.x_logarithmic = first.geometric();
  plot.x.resize(first.count());
  for (std::size_t i = 0; i < first.count(); ++i) plot.x[i] = first.ValueAt(i);
  const SweepRange* second = request.swept.size() > 1 ? &request.swept[1].range : nullptr;
  for (std::size_t k = 0; k < chart.results.size(); ++k) {
    const Plottable plottable = PlottableAt(chart.results[k]);
    plot.results.push_back({std::string(plottable.name), std::string(plottable.unit)});
    for (std::size_t j = 0; j < (second ? second->count() : 1); ++j) {
      PlotCurve curve{k, "", {}};
      if (second) {
        const DesignValue& value = kDesignValues[request.swept[1].index];
        curve.qualifier = ", " + std::string(1, value.letter) + " = " +
                          ShortestText(second->ValueAt(j)) +
                          (value.typed_unit.empty() ? "" : " " + std::string(value.typed_unit));
      }
      curve.y.assign(first.count(), NAN);
      plot.curves.push_back(std::move(curve));
    }
  }
  return plot;
}

}  // namespace

std::optional<std::size_t> FindPlottable(std::string_view key) {
  for (std::size_t place = 0; place < kPlottableCount; ++place) {
    if (SameLetters(PlottableAt(place).key, key)) return place;
  }
  return std::nullopt;
}

std::string PlottableKeys() {
  std::string keys;
  for (std::size_t place = 0; place < kPlottableCount; ++place) {
    if (!keys.empty()) keys += ", ";
    keys += PlottableAt(place).key;
  }
  return keys;
}

int RunSweep(const DesignRequest& request, const OutputFormat* format,
             const std::optional<ChartRequest>& chart, int workers, Output& out,
             std::string& error) {
  std::optional<Plot> plot;
  if (chart) plot = EmptyPlot(request, *chart);
  const std::size_t second_count = request.swept.size() > 1 ? request.swept[1].range.count() : 1;

  if (format) {
    std::string header;
    format->make(std::nullopt, Designs::Many)->Header(header);
    if (!out.Write(header)) {
      error = out.error();
      return kFailedStatus;
    }
  }
  const auto produce = [&](std::size_t begin, std::size_t end, std::string& text) {
    // A writer of each chunk's own: the threads share none.
    const std::unique_ptr<RowWriter> writer =
        format ? format->make(std::nullopt, Designs::Many) : nullptr;
    TypedDesign typed;
    DesignRow row;
    for (std::size_t number = begin; number < end; ++number) {
      TypedDesignAt(request, number, typed);
      EvaluateRow(typed, std::nullopt, row);
      if (writer) writer->Row(text, row);
      if (plot) {
        // Each row has points of its own, so the threads never share one.
        const std::size_t x = number / second_count;
        const std::size_t curve = number % second_count;
        for (std::size_t k = 0; k < chart->results.size(); ++k) {
          plot->curves[k * second_count + curve].y[x] = PlottedValue(row, chart->results[k]);
        }
      }
    }
  };
  const auto consume = [&](const std::string& text) { return text.empty() || out.Write(text); };
  if (!ProduceInOrder(request.design_count, kChunkRows, workers, produce, consume)) {
    error = out.error();
    return kFailedStatus;
  }
  if (plot && !WriteFileAtomically(chart->path, PlotSvg(*plot), error)) return kFailedStatus;
  return 0;
}

}  // namespace varlock
