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
  const std::optional<LicenceLimit>& limit = request.limit;
  Json& design = object_["design"] = Json::object();
  for (const DesignValue& value : kDesignValues) design[std::string(1, value.letter)] = nullptr;
  Json& results = object_["results"] = Json::object();
  for (const ShownResult& result : kShownResults) results[std::string(result.key)] = nullptr;
  Json& warnings = object_["warnings"] = Json::object();
  warnings[std::string(kWireWarningKey.json)] = false;
  warnings[std::string(kResultsInvalidKey.json)] = false;
  for (const RadiatedFigure& figure : kRadiatedFigures) object_[std::string(figure.key)] = nullptr;
  if (limit) {
    Json& at_limit = object_["limit"] = Json::object();
    at_limit[std::string(kLimitKindKey.json)] = limit->figure->kind;
    SetNumber(at_limit[std::string(kLimitWattsKey.json)], limit->watts);
    at_limit[std::string(kTransmitterPowerAtLimit.key)] = nullptr;
    for (std::size_t index : kShownAtLimit) {
      at_limit[std::string(kShownResults[index].key)] = nullptr;
    }
  }

  if (request.measured_current) {
    Json& measured = object_["measured"] = Json::object();
    for (const MeasuredFigure& figure : kMeasuredFigures)
      measured[std::string(figure.key)] = nullptr;
    for (const RadiatedFigure& figure : kRadiatedFigures)
      measured[std::string(figure.key)] = nullptr;
  }

  if (request.calibration) {
    Json& calibrated = object_["calibrated"] = Json::object();
    for (const CalibratedFigure& figure : kCalibratedFigures) {
      if (IsWritten(figure, *request.calibration, limit.has_value())) {
        calibrated[std::string(figure.key)] = nullptr;
      }
    }
  }

  // The object is complete: from here its slots stay where they are.
  for (auto& [key, value] : object_["design"].items()) numbers_.push_back(&value);
  for (auto& [key, value] : object_["results"].items()) numbers_.push_back(&value);
  for (const RadiatedFigure& figure : kRadiatedFigures) {
    numbers_.push_back(&object_[std::string(figure.key)]);
  }
  if (limit) {
    Json& at_limit = object_["limit"];
    numbers_.push_back(&at_limit[std::string(kTransmitterPowerAtLimit.key)]);
    for (std::size_t index : kShownAtLimit) {
      numbers_.push_back(&at_limit[std::string(kShownResults[index].key)]);
    }
  }
  if (request.measured_current) {
    for (auto& [key, value] : object_["measured"].items()) numbers_.push_back(&value);
  }
  if (request.calibration) {
    calibration_ = request.calibration;
    with_limit_ = limit.has_value();
    for (auto& [key, value] : object_["calibrated"].items()) numbers_.push_back(&value);
  }
  wire_ = &object_["warnings"][std::string(kWireWarningKey.json)];
  invalid_ = &object_["warnings"][std::string(kResultsInvalidKey.json)];
}

void JsonRows::Append(std::string& out, const DesignRow& row, int indent) {
  std::size_t slot = 0;
  for (double value : row.typed) SetNumber(*numbers_.at(slot++), value);
  for (double value : row.shown) SetNumber(*numbers_.at(slot++), value);
  for (double value : row.radiated) SetNumber(*numbers_.at(slot++), value);
  if (row.limit) {
    SetNumber(*numbers_.at(slot++), row.limit->transmitter_power);
    for (double value : row.limit->shown) SetNumber(*numbers_.at(slot++), value);
  }
  if (row.measured) {
    for (const MeasuredFigure& figure : kMeasuredFigures) {
      SetNumber(*numbers_.at(slot++), figure.value(*row.measured));
    }
    for (double value : row.measured->radiated) SetNumber(*numbers_.at(slot++), value);
  }
  if (calibration_ && row.calibrated) {
    for (const CalibratedFigure& figure : kCalibratedFigures) {
      if (IsWritten(figure, *calibration_, with_limit_)) {
        SetNumber(*numbers_.at(slot++), figure.value(*row.calibrated));
      }
    }
  }
  *wire_ = row.wire_warning;
  *invalid_ = row.results_invalid;
  out += object_.dump(indent);
  out += '\n';
}

}  // namespace varlock
