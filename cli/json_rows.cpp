#include "cli/json_rows.hpp"

#include <cmath>

#include "cli/output_keys.hpp"

namespace varlock {

namespace {

using Json = nlohmann::ordered_json;

// A whole number is written as one ("137", not "137.0"), up to the largest
// that a double holds exactly.
constexpr double kLargestExactWhole = 9007199254740992.0;  // 2^53

void SetNumber(Json& slot, double value) {
  if (!std::isfinite(value)) {
    slot = nullptr;
  } else if (value == std::trunc(value) && std::fabs(value) <= kLargestExactWhole &&
             !(value == 0 && std::signbit(value))) {
    slot = static_cast<std::int64_t>(value);
  } else {
    slot = value;
  }
}

}  // namespace

JsonRows::JsonRows(const RowRequest& request) {
  Json& design = object_["design"] = Json::object();
  for (const DesignValue& value : kDesignValues) design[std::string(1, value.letter)] = nullptr;
  for (const FigureGroup& group : kFigureGroups) {
    if (!Written(group, request)) continue;
    Json& holder =
        group.json.empty() ? object_ : (object_[std::string(group.json)] = Json::object());
    if (group.states_limit) {
      holder[std::string(kLimitKindKey.json)] = request.limit->figure->kind;
      SetNumber(holder[std::string(kLimitWattsKey.json)], request.limit->watts);
    }
    for (const Figure& figure : group.figures) holder[std::string(figure.key)] = nullptr;
    // The warnings follow the results.
    if (&group == &kFigureGroups[0]) {
      Json& warnings = object_["warnings"] = Json::object();
      warnings[std::string(kWireWarningKey.json)] = false;
      warnings[std::string(kResultsInvalidKey.json)] = false;
    }
  }

  // The object is complete: from here its slots stay where they are.
  Json& typed = object_["design"];
  for (std::size_t i = 0; i < kDesignValues.size(); ++i) {
    typed_.push_back(&typed[std::string(1, kDesignValues[i].letter)]);
  }
  for (const FigureGroup& group : kFigureGroups) {
    if (!Written(group, request)) continue;
    Json& holder = group.json.empty() ? object_ : object_[std::string(group.json)];
    for (const Figure& figure : group.figures) {
      figures_.push_back({&holder[std::string(figure.key)], &figure});
    }
  }
  wire_ = &object_["warnings"][std::string(kWireWarningKey.json)];
  invalid_ = &object_["warnings"][std::string(kResultsInvalidKey.json)];
}

void JsonRows::Append(std::string& out, const DesignRow& row, int indent) {
  for (std::size_t i = 0; i < typed_.size(); ++i) SetNumber(*typed_[i], row.typed[i]);
  for (const FigureSlot& slot : figures_) SetNumber(*slot.json, slot.figure->value(row));
  *wire_ = row.wire_warning;
  *invalid_ = row.results_invalid;
  out += object_.dump(indent);
  out += '\n';
}

}  // namespace varlock
