// The outputs of the command line. Each is one writer: a header, a row per
// design, an end; a new output is one more writer and one row of
// kOutputFormats.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/design_row.hpp"

namespace varlock {

class RowWriter {
 public:
  virtual ~RowWriter() = default;
  virtual void Header(std::string& /*out*/) {}
  virtual void Row(std::string& out, const DesignRow& row) = 0;
  virtual void End(std::string& /*out*/) {}
};

// How many designs the output holds: calc writes one, a sweep many.
enum class Designs { One, Many };

struct OutputFormat {
  std::string_view name;  // as --format names it, lower case
  bool of_calc;
  bool of_sweep;
  // A writer of rows evaluated for `request`.
  std::unique_ptr<RowWriter> (*make)(const RowRequest& request, Designs designs);
};

// text: the readable report; csv: a header and a row per design; json: one
// object, indented, for one design, and one object a line for many.
extern const std::array<OutputFormat, 3> kOutputFormats;

// The format named `name`, in either case, or null.
const OutputFormat* FindOutputFormat(std::string_view name);

}  // namespace varlock
