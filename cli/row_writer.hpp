// The outputs of the command line. Each is one writer: a header, a row per
// design, an end; a new output is one more writer and one row of
// kOutputFormats.
#pragma once

#include <memory>
#include <optional>
#include <span>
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
  std::string_view name;     // as --format names it, lower case
  std::string_view summary;  // what it writes, for the help
  bool of_calc;
  bool of_sweep;
  // A writer of rows evaluated for `request`.
  std::unique_ptr<RowWriter> (*make)(const RowRequest& request, Designs designs);
};

extern const std::span<const OutputFormat> kOutputFormats;

// The format named `name`, in either case, or null.
const OutputFormat* FindOutputFormat(std::string_view name);

}  // namespace varlock
