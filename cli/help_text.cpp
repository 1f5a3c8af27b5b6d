#include "cli/help_text.hpp"

#include "cli/sweep.hpp"
#include "model/design_values.hpp"
#include "model/radiated_power.hpp"
#include "text/shortest_number.hpp"

namespace varlock {

namespace {

constexpr std::string_view kCalcUsage =
    "varlock calc [FILE] [X=VALUE ...] [--format text|csv|json]\n"
    "             [--limit WATTS --limit-kind emrp|erp|eirp] [--current AMPS]\n";
constexpr std::string_view kSweepUsage =
    "varlock sweep [FILE] [X=VALUE ...] X=FROM:TO:STEP [Y=FROM:TO:STEP]\n"
    "              [--format csv|json] [--plot OUT.svg --y NAME[,NAME...]]\n";
constexpr std::string_view kNecUsage =
    "varlock nec [FILE] [X=VALUE ...] [--output FILE.nec] [--sweep FROM:TO:STEP]\n"
    "            [--ground perfect] [--no-loads]\n";

constexpr std::size_t kLineLength = 79;
constexpr std::string_view kOptionIndent = "                 ";

// Words separated by ", ", wrapped, each line indented as an option's text.
std::string WrappedList(std::string_view list) {
  std::string text(kOptionIndent);
  std::size_t line_begin = 0;
  while (!list.empty()) {
    const std::size_t comma = list.find(", ");
    const std::string_view word =
        list.substr(0, comma == std::string_view::npos ? list.size() : comma + 1);
    if (text.size() - line_begin + word.size() > kLineLength) {
      while (text.back() == ' ') text.pop_back();
      text += "\n";
      line_begin = text.size();
      text += kOptionIndent;
    }
    text += word;
    if (comma == std::string_view::npos) break;
    text += ' ';
    list.remove_prefix(comma + 2);
  }
  return text + "\n";
}

std::string DesignValueList() {
  std::string text =
      "The design values, by letter (either case), typed as on the screen; a value\n"
      "below its lower limit is raised to it:\n";
  for (const DesignValue& value : kDesignValues) {
    std::string line = "  " + std::string(1, value.letter) + "  " + std::string(value.name);
    if (!value.typed_unit.empty()) line += ", " + std::string(value.typed_unit);
    if (value.when != LimitTime::None) {
      line += " (at least " + ShortestText(value.limit) + ")";
    }
    text += line + "\n";
  }
  return text +
         "A design FILE holds one \"X = VALUE\" a line, with # comments and blank lines;\n"
         "X=VALUE arguments override it.\n";
}

}  // namespace

std::string ProgramHelp() {
  return "varlock: design calculator for an LF/VLF T antenna over buried radials\n"
         "\n"
         "varlock                the interactive program\n"
         "varlock FILE           the interactive program on a design file, saved on Q\n" +
         std::string(kCalcUsage) + std::string(kSweepUsage) + std::string(kNecUsage) +
         "varlock --help | --version\n"
         "\n"
         "calc evaluates one design; sweep steps one or two values and writes a row per\n"
         "design, and a chart; nec writes a NEC2 deck of the design. `varlock COMMAND\n"
         "--help` tells more, the manual page varlock(1) everything.\n";
}

std::string CalcHelp() {
  std::string kinds;
  for (const RadiatedFigure& figure : kRadiatedFigures) {
    kinds += std::string(kOptionIndent) + std::string(figure.kind) + ": " +
             std::string(figure.name) + "\n";
  }
  return std::string(kCalcUsage) +
         "\n"
         "Evaluates one design and writes its results.\n"
         "\n"
         "  --format F     text (the default): a readable report; csv: a header and one\n"
         "                 row; json: one object\n"
         "  --limit WATTS  also the transmitter power at which the radiated power, as\n"
         "                 --limit-kind states it, reaches WATTS, with the antenna current\n"
         "                 and coil voltage at that power:\n" +
         kinds +
         "  --current AMPS also what the antenna current measured at the foot gives: the\n"
         "                 power radiated (the current squared times the radiation\n"
         "                 resistance), the total resistance it implies beside the\n"
         "                 model's, and the loss the model does not account for; with\n"
         "                 --limit, the power allowed at the efficiency measured\n"
         "  -h, --help     this help\n"
         "\n" +
         DesignValueList();
}

std::string SweepHelp() {
  return std::string(kSweepUsage) +
         "\n"
         "Evaluates a design for every step of one or two values and writes one row per\n"
         "design, the first swept value varying slowest. FROM:TO:STEP steps linearly,\n"
         "FROM:TO:*FACTOR multiplies by FACTOR; both include TO when it falls on a step.\n"
         "\n"
         "  --format F     csv (the default): a header and one row per design;\n"
         "                 json: one object per line\n"
         "  --plot OUT.svg a chart of the results named by --y against the (first) swept\n"
         "                 value; alone, without --format, it is all that is written\n"
         "  --y NAMES      the results of the chart, separated by commas:\n" +
         WrappedList(PlottableKeys()) +
         "  -h, --help     this help\n"
         "\n" +
         DesignValueList();
}

std::string NecHelp() {
  return std::string(kNecUsage) +
         "\n"
         "Writes a NEC2 card deck of one design, for nec2c and other NEC2 programs: the\n"
         "top split by the feeder spacing, two feeder wires V long to the ground, copper\n"
         "loss, and at the feed the loading coil with its self-capacitance and the ground\n"
         "system as the model has them, over perfect ground, with a 1 V source and a\n"
         "vertical pattern. Below 50 kHz NEC2 is marginal for such small antennas, and\n"
         "the model's coil may not tune NEC2's antenna: a warning goes to stderr and into\n"
         "the deck, which is still written.\n"
         "\n"
         "  --output FILE  the deck to FILE instead of standard output\n"
         "  --ground G     perfect, the default; sommerfeld is refused: NEC2 cannot bury\n"
         "                 the radials, and its feed resistance there never converges\n"
         "  --sweep RANGE  frequencies FROM:TO:STEP or FROM:TO:*FACTOR in kHz instead of F;\n"
         "                 the coil stays the one designed for F\n"
         "  --no-loads     no coil and no ground loss: the antenna's own impedance\n"
         "  -h, --help     this help\n"
         "\n" +
         DesignValueList();
}

}  // namespace varlock
