#include "cli/csv_rows.hpp"

#include <cstring>

#include "text/shortest_number.hpp"

namespace varlock {

namespace {

constexpr std::string_view kLimitPrefix = "limit_";

void AppendField(std::string& out, std::string_view field, bool& first) {
  if (!first) out += ',';
  first = false;
  out += field;
}

void AppendNumber(std::string& out, double value, bool& first) {
  if (!first) out += ',';
  first = false;
  AppendShortest(out, value);
}

}  // namespace

void CsvRows::AppendHeader(std::string& out) const {
  bool first = true;
  for (const DesignValue& value : kDesignValues) {
    AppendField(out, std::string_view(&value.letter, 1), first);
  }
  for (const ShownResult& result : kShownResults) AppendField(out, result.key, first);
  for (const RadiatedFigure& figure : kRadiatedFigures) AppendField(out, figure.key, first);
  AppendField(out, "wire_warning", first);
  AppendField(out, "results_invalid", first);
  if (limit_) {
    AppendField(out, "limit_kind", first);
    AppendField(out, "limit_W", first);
    AppendField(out, std::string(kLimitPrefix) + std::string(kTransmitterPowerKey), first);
    for (std::size_t index : kShownAtLimit) {
      AppendField(out, std::string(kLimitPrefix) + std::string(kShownResults[index].key), first);
    }
  }
  out += '\n';
}

void CsvRows::Append(std::string& out, const DesignRow& row) {
  bool first = true;
  for (std::size_t i = 0; i < row.typed.size(); ++i) {
    // Bit for bit, so that 0 and -0 keep texts of their own.
    if (!typed_known_ || std::memcmp(&row.typed[i], &typed_[i], sizeof(double)) != 0) {
      typed_[i] = row.typed[i];
      typed_text_[i] = ShortestText(row.typed[i]);
    }
    AppendField(out, typed_text_[i], first);
  }
  typed_known_ = true;
  for (double value : row.shown) AppendNumber(out, value, first);
  for (double value : row.radiated) AppendNumber(out, value, first);
  AppendField(out, row.wire_warning ? "1" : "0", first);
  AppendField(out, row.results_invalid ? "1" : "0", first);
  if (limit_ && row.limit) {
    AppendField(out, limit_->figure->kind, first);
    AppendNumber(out, limit_->watts, first);
    AppendNumber(out, row.limit->transmitter_power, first);
    for (double value : row.limit->shown) AppendNumber(out, value, first);
  }
  out += '\n';
}

}  // namespace varlock
