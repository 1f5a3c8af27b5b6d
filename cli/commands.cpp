#include "cli/commands.hpp"

#include <algorithm>
#include <optional>

#include "cli/design_request.hpp"
#include "cli/exit_status.hpp"
#include "cli/help_text.hpp"
#include "cli/nec_command.hpp"
#include "cli/row_writer.hpp"
#include "cli/sweep.hpp"
#include "model/evaluate_row.hpp"
#include "text/number_grammar.hpp"
#include "text/plain_text.hpp"

namespace varlock {

namespace {

std::string FormatNames(bool sweep, std::string_view last) {
  std::vector<std::string_view> names;
  for (const OutputFormat& format : kOutputFormats) {
    if (sweep ? format.of_sweep : format.of_calc) names.push_back(format.name);
  }
  return ListedWords(
      names, +[](const std::string_view& name) { return name; }, last);
}

std::string KindNames(std::string_view last) {
  return ListedWords(
      kRadiatedFigures, +[](const RadiatedFigure& figure) { return figure.kind; }, last);
}

constexpr CommandOption kFormat{
    "--format", "F",
    [] { return FormatNames(false, " or ") + " (a sweep: " + FormatNames(true, " or ") + ")"; }};
constexpr CommandOption kLimit{"--limit", "WATTS",
                               [] { return std::string("a number of watts, such as 1 or 5"); }};
constexpr CommandOption kLimitKind{"--limit-kind", "KIND", [] { return KindNames(" or "); }};
constexpr CommandOption kCurrent{"--current", "AMPS", [] {
                                   return std::string(
                                       "the antenna current measured at the foot, in amperes, "
                                       "such as 1.4");
                                 }};
constexpr CommandOption kPlot{
    "--plot", "OUT.svg", [] { return std::string("the name of an SVG file, such as chart.svg"); }};
constexpr CommandOption kY{
    "--y", "NAMES",
    [] { return std::string("result names separated by commas, such as power_radiated_W"); }};

// An option of a pair that goes together: its name, its value if given, and
// how it is given.
struct Paired {
  std::string_view name;
  const std::string* value;
  std::string usage;
};

// Both options or neither; false with the message when one is alone.
bool Together(const Paired& first, const Paired& second, std::string& error) {
  for (const auto& [alone, other] : {std::pair{&first, &second}, std::pair{&second, &first}}) {
    if (alone->value && !other->value) {
      error = std::string(alone->name) + " " + *alone->value + " needs " + other->usage;
      return false;
    }
  }
  return true;
}

const OutputFormat* ReadFormat(const Invocation& invocation, bool sweep, std::string_view fallback,
                               std::string& error) {
  const std::string* name = invocation.Option(kFormat.name);
  const OutputFormat* format = FindOutputFormat(name ? *name : fallback);
  if (format == nullptr || !(sweep ? format->of_sweep : format->of_calc)) {
    error = "--format " + *name + ": the formats of " + (sweep ? "sweep" : "calc") + " are " +
            FormatNames(sweep, " and ");
    return nullptr;
  }
  return format;
}

bool ReadLimit(const Invocation& invocation, std::optional<LicenceLimit>& limit,
               std::string& error) {
  const std::string* watts_text = invocation.Option(kLimit.name);
  const std::string* kind = invocation.Option(kLimitKind.name);
  if (!Together({kLimit.name, watts_text, "--limit WATTS"},
                {kLimitKind.name, kind, "--limit-kind " + KindNames(" or ")}, error)) {
    return false;
  }
  if (!watts_text) return true;
  const ParsedNumber watts = ParseNumber(*watts_text);
  if (watts.status != NumberStatus::Valid || !(watts.value > 0)) {
    error = "--limit " + *watts_text + ": the limit is a number of watts above 0, such as 1 or 5";
    return false;
  }
  const RadiatedFigure* figure = nullptr;
  for (const RadiatedFigure& candidate : kRadiatedFigures) {
    if (SameLetters(candidate.kind, *kind)) figure = &candidate;
  }
  if (figure == nullptr) {
    error = "--limit-kind " + *kind + ": the kinds are " + KindNames(" and ");
    return false;
  }
  limit = LicenceLimit{figure, watts.value};
  return true;
}

// The names of --y: separated by commas, blanks after a comma allowed.
bool ReadChart(const Invocation& invocation, std::optional<ChartRequest>& chart,
               std::string& error) {
  const std::string* plot = invocation.Option(kPlot.name);
  const std::string* y = invocation.Option(kY.name);
  if (!Together({kPlot.name, plot, "--plot OUT.svg"},
                {kY.name, y, "--y NAME[,NAME...]: " + PlottableKeys()}, error)) {
    return false;
  }
  if (!plot) return true;
  if (plot->empty()) {
    error = "--plot needs a value: " + kPlot.takes();
    return false;
  }
  ChartRequest request{*plot, {}};
  std::string_view names = *y;
  for (;;) {
    const std::size_t comma = names.find(',');
    std::string_view name = names.substr(0, comma);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    const Plottable* place = FindPlottable(name);
    if (place == nullptr) {
      error = "--y " + *y + ": \"" + std::string(name) + "\" is not a result; the results are " +
              PlottableKeys();
      return false;
    }
    if (std::find(request.results.begin(), request.results.end(), place) == request.results.end()) {
      request.results.push_back(place);
    }
    if (comma == std::string_view::npos) break;
    names.remove_prefix(comma + 1);
  }
  chart = request;
  return true;
}

bool ReadCurrent(const Invocation& invocation, std::optional<double>& current, std::string& error) {
  const std::string* text = invocation.Option(kCurrent.name);
  if (!text) return true;
  const ParsedNumber amperes = ParseNumber(*text);
  if (amperes.status != NumberStatus::Valid || !IsMeasuredCurrent(amperes.value)) {
    error = "--current " + *text + ": the current is a number of amperes above 0, such as 1.4";
    return false;
  }
  current = amperes.value;
  return true;
}

int RunCalc(const Invocation& invocation, int /*workers*/, Output& out, std::string& error) {
  const OutputFormat* format = ReadFormat(invocation, false, "text", error);
  if (format == nullptr) return kRefusedStatus;
  RowRequest wanted;
  DesignRequest request;
  if (!ReadLimit(invocation, wanted.limit, error) ||
      !ReadCurrent(invocation, wanted.measured_current, error) ||
      !ReadDesignRequest(invocation.arguments, false, request, error)) {
    return kRefusedStatus;
  }
  DesignRow row;
  EvaluateRow(request.base, wanted, row);
  const std::unique_ptr<RowWriter> writer = format->make(wanted, Designs::One);
  std::string text;
  writer->Header(text);
  writer->Row(text, row);
  writer->End(text);
  if (!out.Write(text)) {
    error = out.error();
    return kFailedStatus;
  }
  return 0;
}

int RunSweepCommand(const Invocation& invocation, int workers, Output& out, std::string& error) {
  // Alone, a chart is all that is written.
  const bool chart_alone = invocation.Option(kPlot.name) && !invocation.Option(kFormat.name);
  const OutputFormat* format = nullptr;
  if (!chart_alone && (format = ReadFormat(invocation, true, "csv", error)) == nullptr) {
    return kRefusedStatus;
  }
  std::optional<ChartRequest> chart;
  DesignRequest request;
  if (!ReadChart(invocation, chart, error) ||
      !ReadDesignRequest(invocation.arguments, true, request, error)) {
    return kRefusedStatus;
  }
  return RunSweep(request, format, chart, workers, out, error);
}

constexpr CommandOption kOutput{
    "--output", "FILE",
    [] { return std::string("the name of the deck's file, such as antenna.nec"); }};
constexpr CommandOption kGround{"--ground", "G",
                                [] { return std::string("perfect, the only ground"); }};
constexpr CommandOption kFrequencySweep{
    "--sweep", "RANGE",
    [] { return std::string("frequencies in kHz, FROM:TO:STEP or FROM:TO:*FACTOR"); }};
constexpr CommandOption kNoLoads{"--no-loads", "", nullptr};

int RunNecCommand(const Invocation& invocation, int /*workers*/, Output& out, std::string& error) {
  NecRequest request;
  request.arguments = invocation.arguments;
  if (const std::string* output = invocation.Option(kOutput.name)) request.output = *output;
  if (const std::string* ground = invocation.Option(kGround.name)) request.ground = *ground;
  if (const std::string* sweep = invocation.Option(kFrequencySweep.name)) request.sweep = *sweep;
  request.no_loads = invocation.Option(kNoLoads.name) != nullptr;
  return RunNec(request, out, error);
}

constexpr std::array<const CommandOption*, 4> kCalcOptions{&kFormat, &kLimit, &kLimitKind,
                                                           &kCurrent};
constexpr std::array<const CommandOption*, 3> kSweepOptions{&kFormat, &kPlot, &kY};
constexpr std::array<const CommandOption*, 4> kNecOptions{&kOutput, &kGround, &kFrequencySweep,
                                                          &kNoLoads};

}  // namespace

const std::array<Command, 3> kCommands{{
    {"calc", kCalcOptions, CalcHelp, RunCalc},
    {"sweep", kSweepOptions, SweepHelp, RunSweepCommand},
    {"nec", kNecOptions, NecHelp, RunNecCommand},
}};

const Command* FindCommand(std::string_view name) {
  for (const Command& command : kCommands) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

std::string CommandNames(std::string_view last) {
  return ListedWords(
      kCommands, +[](const Command& command) { return command.name; }, last);
}

}  // namespace varlock
