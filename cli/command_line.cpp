#include "cli/command_line.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <optional>

#include "cli/csv_rows.hpp"
#include "cli/design_request.hpp"
#include "cli/exit_status.hpp"
#include "cli/help_text.hpp"
#include "cli/json_rows.hpp"
#include "cli/nec_command.hpp"
#include "cli/sweep.hpp"
#include "cli/text_report.hpp"
#include "text/number_grammar.hpp"

namespace varlock {

namespace {

constexpr std::string_view kCalc = "calc";
constexpr std::string_view kSweep = "sweep";
constexpr std::string_view kNec = "nec";

// What each option takes, for the message when its value is missing.
struct OptionTaking {
  std::string_view name;
  std::string_view takes;
};

constexpr std::array<OptionTaking, 8> kOptionsTaking{{
    {"--format", "text, csv or json (a sweep: csv or json)"},
    {"--limit", "a number of watts, such as 1 or 5"},
    {"--limit-kind", "emrp, erp or eirp"},
    {"--plot", "the name of an SVG file, such as chart.svg"},
    {"--y", "result names separated by commas, such as power_radiated_W"},
    {"--output", "the name of the deck's file, such as antenna.nec"},
    {"--ground", "perfect or sommerfeld"},
    {"--sweep", "FROM:TO:STEP or FROM:TO:*FACTOR in kHz, such as 130:140:1"},
}};

struct Command {
  std::string name;
  bool help = false;
  std::vector<std::string> arguments;
  std::optional<std::string> format;
  std::optional<std::string> limit;
  std::optional<std::string> limit_kind;
  std::optional<std::string> plot;
  std::optional<std::string> y;
  NecRequest nec;
};

CLI::App* AddCommand(CLI::App& program, std::string_view name, Command& command) {
  CLI::App* app = program.add_subcommand(std::string(name));
  app->set_help_flag();
  app->allow_extras();
  app->add_flag("-h,--help", command.help);
  app->add_option("arguments", command.arguments);
  app->add_option("--format", command.format)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  return app;
}

std::string Unknown(std::string_view command, std::string_view argument) {
  if (command.empty()) {
    if (argument.starts_with('-')) {
      return "unknown option " + std::string(argument) +
             "; the options are --help and --version, before a command calc or sweep";
    }
    return "unknown command " + std::string(argument) +
           "; the commands are calc, sweep and nec, and varlock FILE opens one design file";
  }
  const std::string_view options = command == kCalc ? "--format, --limit, --limit-kind and --help"
                                   : command == kNec
                                       ? "--output, --ground, --sweep, --no-loads and --help"
                                       : "--format, --plot, --y and --help";
  std::string message = "unknown option " + std::string(argument) + "; the options of " +
                        std::string(command) + " are " + std::string(options);
  const std::string_view other = command == kCalc ? kSweep : kCalc;
  const std::string_view name = argument.substr(0, argument.find('='));
  if ((command == kCalc && (name == "--plot" || name == "--y")) ||
      (command == kSweep && (name == "--limit" || name == "--limit-kind"))) {
    message = std::string(name) + " is an option of varlock " + std::string(other) + "; " +
              message.substr(message.find("the options"));
  }
  return message;
}

// A message stays one line, and a culprit's control characters cannot reach
// the terminal: they are shown escaped.
std::string OneLine(std::string_view message) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string line;
  for (char ch : message) {
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '\n') {
      line += "\\n";
    } else if (ch == '\t') {
      line += "\\t";
    } else if (byte < 0x20 || byte == 0x7f) {
      line += "\\x";
      line += kHex[byte >> 4];
      line += kHex[byte & 0xf];
    } else {
      line += ch;
    }
  }
  return line;
}

std::string MissingValue(const std::string& what) {
  const std::string name = what.substr(0, what.find(':'));
  for (const OptionTaking& option : kOptionsTaking) {
    if (option.name == name) return name + " needs a value: " + std::string(option.takes);
  }
  return what;
}

// An option of a pair that goes together: its name, its value if given, and
// how it is given.
struct Paired {
  std::string_view name;
  const std::optional<std::string>& value;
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

bool ReadLimit(const Command& command, std::optional<LicenceLimit>& limit, std::string& error) {
  if (!Together({"--limit", command.limit, "--limit WATTS"},
                {"--limit-kind", command.limit_kind, "--limit-kind emrp, erp or eirp"}, error)) {
    return false;
  }
  if (!command.limit) return true;
  const ParsedNumber watts = ParseNumber(*command.limit);
  if (watts.status != NumberStatus::Valid || !(watts.value > 0)) {
    error =
        "--limit " + *command.limit + ": the limit is a number of watts above 0, such as 1 or 5";
    return false;
  }
  std::string kind = *command.limit_kind;
  for (char& ch : kind) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  const RadiatedFigure* figure = FindRadiatedFigure(kind);
  if (figure == nullptr) {
    error = "--limit-kind " + *command.limit_kind + ": the kinds are emrp, erp and eirp";
    return false;
  }
  limit = LicenceLimit{figure, watts.value};
  return true;
}

bool ReadChart(const Command& command, std::optional<ChartRequest>& chart, std::string& error) {
  if (!Together({"--plot", command.plot, "--plot OUT.svg"},
                {"--y", command.y, "--y NAME[,NAME...]: " + PlottableKeys()}, error)) {
    return false;
  }
  if (!command.plot) return true;
  if (command.plot->empty()) {
    error = "--plot needs a value: " + std::string(kOptionsTaking[3].takes);
    return false;
  }
  ChartRequest request{*command.plot, {}};
  std::string_view names = *command.y;
  for (;;) {
    const std::size_t comma = names.find(',');
    const std::string_view name = names.substr(0, comma);
    const std::optional<std::size_t> place = FindPlottable(name);
    if (!place) {
      error = "--y " + *command.y + ": \"" + std::string(name) +
              "\" is not a result; the results are " + PlottableKeys();
      return false;
    }
    if (std::find(request.results.begin(), request.results.end(), *place) ==
        request.results.end()) {
      request.results.push_back(*place);
    }
    if (comma == std::string_view::npos) break;
    names.remove_prefix(comma + 1);
  }
  chart = request;
  return true;
}

int RunCalc(const Command& command, Output& out, std::string& error) {
  const std::string format = command.format.value_or("text");
  if (format != "text" && format != "csv" && format != "json") {
    error = "--format " + format + ": the formats of calc are text, csv and json";
    return kRefusedStatus;
  }
  std::optional<LicenceLimit> limit;
  DesignRequest request;
  if (!ReadLimit(command, limit, error) ||
      !ReadDesignRequest(command.arguments, false, request, error)) {
    return kRefusedStatus;
  }
  DesignRow row;
  EvaluateRow(request.base, limit, row);
  std::string text;
  if (format == "text") {
    text = TextReport(row, limit);
  } else if (format == "csv") {
    CsvRows csv(limit);
    csv.AppendHeader(text);
    csv.Append(text, row);
  } else {
    JsonRows(limit).Append(text, row, 2);
  }
  if (!out.Write(text)) {
    error = out.error();
    return kFailedStatus;
  }
  return 0;
}

int RunSweepCommand(const Command& command, int workers, Output& out, std::string& error) {
  std::optional<RowFormat> format;
  if (command.format == "csv" || (!command.format && !command.plot)) {
    format = RowFormat::Csv;
  } else if (command.format == "json") {
    format = RowFormat::Json;
  } else if (command.format) {
    error = "--format " + *command.format + ": the formats of sweep are csv and json";
    return kRefusedStatus;
  }
  std::optional<ChartRequest> chart;
  DesignRequest request;
  if (!ReadChart(command, chart, error) ||
      !ReadDesignRequest(command.arguments, true, request, error)) {
    return kRefusedStatus;
  }
  return RunSweep(request, format, chart, workers, out, error);
}

}  // namespace

bool IsCommandLine(std::string_view first_argument) {
  return first_argument == kCalc || first_argument == kSweep || first_argument == kNec ||
         first_argument.starts_with('-');
}

int RunCommandLine(const std::vector<std::string>& arguments, int workers, Output& out,
                   std::string& error) {
  CLI::App program("varlock");
  program.set_help_flag();
  program.allow_extras();
  program.require_subcommand(0, 1);
  bool help = false;
  bool version = false;
  program.add_flag("-h,--help", help);
  program.add_flag("--version", version);
  Command calc;
  calc.name = kCalc;
  Command sweep;
  sweep.name = kSweep;
  CLI::App* calc_app = AddCommand(program, kCalc, calc);
  calc_app->add_option("--limit", calc.limit)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  calc_app->add_option("--limit-kind", calc.limit_kind)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  CLI::App* sweep_app = AddCommand(program, kSweep, sweep);
  sweep_app->add_option("--plot", sweep.plot)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  sweep_app->add_option("--y", sweep.y)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  Command nec;
  nec.name = kNec;
  CLI::App* nec_app = program.add_subcommand(std::string(kNec));
  nec_app->set_help_flag();
  nec_app->allow_extras();
  nec_app->add_flag("-h,--help", nec.help);
  nec_app->add_option("arguments", nec.nec.arguments);
  for (auto [name, value] :
       {std::pair{"--output", &nec.nec.output}, std::pair{"--ground", &nec.nec.ground},
        std::pair{"--sweep", &nec.nec.sweep}}) {
    nec_app->add_option(name, *value)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  }
  nec_app->add_flag("--no-loads", nec.nec.no_loads);

  const Command* command = nullptr;
  std::string prefix = "varlock: ";
  const auto refuse = [&](const std::string& message) {
    error = OneLine(prefix + message);
    return kRefusedStatus;
  };
  try {
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    program.parse(reversed);
  } catch (const CLI::ArgumentMismatch& mismatch) {
    if (calc_app->parsed()) prefix = "varlock calc: ";
    if (sweep_app->parsed()) prefix = "varlock sweep: ";
    if (nec_app->parsed()) prefix = "varlock nec: ";
    return refuse(MissingValue(mismatch.what()));
  } catch (const CLI::ParseError& failure) {
    return refuse(failure.what());
  }
  if (calc_app->parsed()) command = &calc;
  if (sweep_app->parsed()) command = &sweep;
  if (nec_app->parsed()) command = &nec;
  if (command) prefix = "varlock " + command->name + ": ";

  if (help || (command && command->help)) {
    const std::string text = !command           ? ProgramHelp()
                             : command == &calc ? CalcHelp()
                             : command == &nec  ? NecHelp()
                                                : SweepHelp();
    if (out.Write(text)) return 0;
    error = "varlock: " + out.error();
    return kFailedStatus;
  }
  if (!program.remaining().empty()) return refuse(Unknown("", program.remaining().front()));
  if (command) {
    const std::vector<std::string> extras = (command == &calc  ? calc_app
                                             : command == &nec ? nec_app
                                                               : sweep_app)
                                                ->remaining();
    const auto extra = std::find_if(extras.begin(), extras.end(),
                                    [](const std::string& text) { return text != "--"; });
    if (extra != extras.end()) return refuse(Unknown(command->name, *extra));
  }
  if (version) {
    if (out.Write("varlock " VARLOCK_VERSION "\n")) return 0;
    error = "varlock: " + out.error();
    return kFailedStatus;
  }
  if (!command) return refuse("give a command, calc, sweep or nec; varlock --help tells more");

  const int status = command == &calc  ? RunCalc(*command, out, error)
                     : command == &nec ? RunNec(command->nec, out, error)
                                       : RunSweepCommand(*command, workers, out, error);
  if (status != 0 || !error.empty()) error = OneLine(prefix + error);
  return status;
}

}  // namespace varlock
