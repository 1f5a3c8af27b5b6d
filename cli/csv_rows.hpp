// CSV: one header line, then one row per design, the fields separated by
// `separator` (no field holds a comma, a tab or a quote). Numbers are in
// their shortest exact form; a value that is not a finite number is left
// empty.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "model/design_row.hpp"

namespace varlock {

class CsvRows {
 public:
  CsvRows(const RowRequest& request, char separator)
      : limit_(request.limit),
        measured_(request.measured_current.has_value()),
        separator_(separator) {}

  // The letters as typed, the eighteen result keys, the three radiated-power
  // figures, the two warnings (0 or 1), with a limit its kind, its watts and
  // the figures at the limit, and with a measured current its figures.
  void AppendHeader(std::string& out) const;

  void Append(std::string& out, const DesignRow& row);

 private:
  void AppendField(std::string& out, std::string_view field, bool& first) const;
  void AppendNumber(std::string& out, double value, bool& first) const;

  std::optional<LicenceLimit> limit_;
  bool measured_;
  char separator_;
  // The design values change little from row to row in a sweep: each keeps
  // its text until it changes.
  std::array<double, kDesignValueCount> typed_{};
  std::array<std::string, kDesignValueCount> typed_text_;
  bool typed_known_ = false;
};

}  // namespace varlock
