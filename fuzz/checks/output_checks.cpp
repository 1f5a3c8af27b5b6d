#include "fuzz/checks/output_checks.hpp"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "fuzz/checks/check.hpp"
#include "model/design_row.hpp"
#include "model/evaluate_row.hpp"
#include "model/figures.hpp"
#include "text/number_grammar.hpp"

namespace varlock::checks {

namespace {

double Number(std::string_view text) {
  const ParsedNumber parsed = ParseNumber(text);
  Check(parsed.status == NumberStatus::Valid, "a field of the rows is a number by the grammar");
  return parsed.value;
}

bool Same(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// The readable report: the design first, the warnings among the last
// lines, each line ended.
void CheckReport(std::string_view text, Designs /*designs*/) {
  Check(text.starts_with("Design"), "the report begins with the design");
  Check(text.find("\nWarnings\n") != std::string_view::npos, "the report holds its warnings");
  Check(text.ends_with("\n"), "the report ends its last line");
}

// A header and rows of fields: the design columns are typed values, and the
// results the model's own for them. The header's first column is the one
// letter T, so the character after it is the separator.
void CheckDelimited(std::string_view text, Designs designs) {
  const std::vector<std::string_view> lines = Split(text, '\n');
  Check(lines.size() >= 3 && lines.back().empty(), "the rows are a header and rows, each ended");
  Check(designs == Designs::Many || lines.size() == 3, "one design is one row");
  Check(lines[0].size() > 2 && lines[0][0] == kDesignValues[0].letter,
        "the header begins with the first design letter");
  const char separator = lines[0][1];
  const std::size_t columns = Split(lines[0], separator).size();
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    const std::vector<std::string_view> fields = Split(lines[i], separator);
    Check(fields.size() == columns, "every row has the header's columns");
    TypedDesign typed{};
    for (std::size_t k = 0; k < typed.size(); ++k) typed[k] = Number(fields[k]);
    DesignRow row;
    EvaluateRow(typed, {}, row);
    for (std::size_t k = 0; k < kResultFigures.size(); ++k) {
      const std::string_view field = fields[typed.size() + k];
      const double value = kResultFigures[k].value(row);
      if (field.empty()) {
        Check(!std::isfinite(value), "an empty field is a value that is not finite");
      } else {
        // A typed -0 is written as 0, so the design read back from the row
        // may give a zero the other sign: zeros agree whatever their sign.
        const double written = Number(field);
        Check(Same(written, value) || (written == 0 && value == 0),
              "a row holds the model's exact values");
      }
    }
  }
}

void CheckJson(std::string_view text, Designs designs) {
  const bool one_per_line = designs == Designs::Many;
  const std::vector<std::string_view> objects =
      one_per_line ? Split(text, '\n') : std::vector<std::string_view>{text};
  for (std::string_view object : objects) {
    if (one_per_line && object.empty()) continue;
    Check(nlohmann::json::accept(object), "JSON output parses");
    const nlohmann::json parsed = nlohmann::json::parse(object);
    Check(parsed.contains("design") && parsed.contains("results") && parsed.contains("warnings"),
          "a JSON object holds design, results and warnings");
  }
}

constexpr std::array kChecks{
    OutputCheck{"text", CheckReport},
    OutputCheck{"csv", CheckDelimited},
    OutputCheck{"json", CheckJson},
};

}  // namespace

constinit const std::span<const OutputCheck> kOutputChecks{kChecks};

const OutputCheck* FindOutputCheck(const OutputFormat& format) {
  for (const OutputCheck& check : kOutputChecks) {
    if (check.format == format.name) return &check;
  }
  return nullptr;
}

}  // namespace varlock::checks
