// CSV: one header line, then one row per design. Numbers are in their
// shortest exact form; a value that is not a finite number is left empty.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "model/design_row.hpp"

namespace varlock {

class CsvRows {
 public:
  explicit CsvRows(const RowRequest& request)
      : limit_(request.limit),
        measured_(request.measured_current.has_value()),
        calibration_(request.calibration) {}

  // The letters as typed, the eighteen result keys, the three radiated-power
  // figures, the two warnings (0 or 1), with a limit its kind, its watts and
  // the figures at the limit, and with a measured current its figures.
  void AppendHeader(std::string& out) const;

  void Append(std::string& out, const DesignRow& row);

 private:
  std::optional<LicenceLimit> limit_;
  bool measured_;
  std::optional<Calibration> calibration_;
  // The design values change little from row to row in a sweep: each keeps
  // its text until it changes.
  std::array<double, kDesignValueCount> typed_{};
  std::array<std::string, kDesignValueCount> typed_text_;
  bool typed_known_ = false;
};

}  // namespace varlock
