#include "app/csv_rows.hpp"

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

void AppendCsvHeader(std::string& out, const std::optional<LicenceLimit>& limit) {
  bool first = true;
  for (const DesignValue& value : kDesignValues) {
    AppendField(out, std::string_view(&value.letter, 1), first);
  }
  for (const ShownResult& result : kShownResults) AppendField(out, result.key, first);
  for (const RadiatedFigure& figure : kRadiatedFigures) AppendField(out, figure.key, first);
  AppendField(out, "wire_warning", first);
  AppendField(out, "results_invalid", first);
  if (limit) {
    AppendField(out, "limit_kind", first);
    AppendField(out, "limit_W", first);
    AppendField(out, std::string(kLimitPrefix) + std::string(kTransmitterPowerKey), first);
    for (std::size_t index : kShownAtLimit) {
      AppendField(out, std::string(kLimitPrefix) + std::string(kShownResults[index].key), first);
    }
  }
  out += '\n';
}

void AppendCsvRow(std::string& out, const DesignRow& row,
                  const std::optional<LicenceLimit>& limit) {
  bool first = true;
  for (double value : row.typed) AppendNumber(out, value, first);
  for (double value : row.shown) AppendNumber(out, value, first);
  for (double value : row.radiated) AppendNumber(out, value, first);
  AppendField(out, row.wire_warning ? "1" : "0", first);
  AppendField(out, row.results_invalid ? "1" : "0", first);
  if (limit && row.limit) {
    AppendField(out, limit->figure->kind, first);
    AppendNumber(out, limit->watts, first);
    AppendNumber(out, row.limit->transmitter_power, first);
    for (double value : row.limit->shown) AppendNumber(out, value, first);
  }
  out += '\n';
}

}  // namespace varlock
