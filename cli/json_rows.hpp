// JSON: one object per design, with "design" (the values as typed),
// "results" (the eighteen by their keys), "warnings" ("wire" and
// "results_invalid"), the three radiated-power figures, with a limit
// "limit", with a measured current "measured", and with a calibration
// "calibrated". A value that is not a finite number is null.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "model/design_row.hpp"

namespace varlock {

// The object is built once and only its values change from row to row.
class JsonRows {
 public:
  explicit JsonRows(const RowRequest& request);
  // The slots point into the object: a copy would point into another's.
  JsonRows(const JsonRows&) = delete;
  JsonRows& operator=(const JsonRows&) = delete;

  // The object of `row`, on one line when `indent` is negative, else
  // indented by that many blanks; with a line end.
  void Append(std::string& out, const DesignRow& row, int indent);

 private:
  nlohmann::ordered_json object_;
  std::vector<nlohmann::ordered_json*> numbers_;  // in the order that Append fills them
  std::optional<Calibration> calibration_;
  bool with_limit_ = false;
  nlohmann::ordered_json* wire_ = nullptr;
  nlohmann::ordered_json* invalid_ = nullptr;
};

}  // namespace varlock
