// CSV: one header line, then one row per design. Numbers are in their
// shortest exact form; a value that is not a finite number is left empty.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/figures.hpp"

namespace varlock {

class CsvRows {
 public:
  explicit CsvRows(const RowRequest& request);

  // The letters as typed, the figures of the design groups, the two warnings
  // (0 or 1), then the figures of each group that the request asks for (a
  // limit after its kind and watts), each key after its group's prefix.
  void AppendHeader(std::string& out) const;

  void Append(std::string& out, const DesignRow& row);

 private:
  std::optional<LicenceLimit> limit_;
  std::vector<const FigureGroup*> requested_;  // the groups asked for, in output order
  // The design values change little from row to row in a sweep: each keeps
  // its text until it changes.
  std::array<double, kDesignValueCount> typed_{};
  std::array<std::string, kDesignValueCount> typed_text_;
  bool typed_known_ = false;
};

}  // namespace varlock
