// CSV: one header line, then one row per design, the fields separated by
// `separator` (no field holds a comma, a tab or a quote). Numbers are in
// their shortest exact form; a value that is not a finite number is left
// empty.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/figures.hpp"

namespace varlock {

class CsvRows {
 public:
  CsvRows(const RowRequest& request, char separator);

  // The letters as typed, the figures of the design groups, the two warnings
  // (0 or 1), then the figures of each group that the request asks for (a
  // limit after its kind and watts) and of the additions, each key after its
  // group's prefix, and last the keys of the advice raised.
  void AppendHeader(std::string& out) const;

  void Append(std::string& out, const DesignRow& row);

 private:
  void AppendField(std::string& out, std::string_view field, bool& first) const;
  void AppendNumber(std::string& out, double value, bool& first) const;
  void AppendKeys(std::string& out, const FigureGroup& group, bool& first) const;
  void AppendValues(std::string& out, const FigureGroup& group, const DesignRow& row,
                    bool& first) const;

  std::optional<LicenceLimit> limit_;
  std::vector<const FigureGroup*> requested_;  // the groups asked for, in output order
  char separator_;
  // The design values change little from row to row in a sweep: each keeps
  // its text until it changes.
  std::array<double, kDesignValueCount> typed_{};
  std::array<std::string, kDesignValueCount> typed_text_;
  bool typed_known_ = false;
};

}  // namespace varlock
