#include "cli/csv_rows.hpp"

#include "cli/output_keys.hpp"
#include "text/shortest_number.hpp"

namespace varlock {

namespace {

constexpr std::string_view kLimitPrefix = "limit_";
constexpr std::string_view kMeasuredPrefix = "measured_";
constexpr std::string_view kCalibratedPrefix = "calibrated_";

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
  AppendField(out, kWireWarningKey.csv, first);
  AppendField(out, kResultsInvalidKey.csv, first);
  if (limit_) {
    AppendField(out, kLimitKindKey.csv, first);
    AppendField(out, kLimitWattsKey.csv, first);
    AppendField(out, std::string(kLimitPrefix) + std::string(kTransmitterPowerAtLimit.key), first);
    for (std::size_t index : kShownAtLimit) {
      AppendField(out, std::string(kLimitPrefix) + std::string(kShownResults[index].key), first);
    }
  }
  if (measured_) {
    for (const MeasuredFigure& figure : kMeasuredFigures) {
      AppendField(out, std::string(kMeasuredPrefix) + std::string(figure.key), first);
    }
    for (const RadiatedFigure& figure : kRadiatedFigures) {
      AppendField(out, std::string(kMeasuredPrefix) + std::string(figure.key), first);
    }
  }
  if (calibration_) {
    for (const CalibratedFigure& figure : kCalibratedFigures) {
      if (!IsWritten(figure, *calibration_, limit_.has_value())) continue;
      AppendField(out, std::string(kCalibratedPrefix) + std::string(figure.key), first);
    }
  }
  out += '\n';
}

void CsvRows::Append(std::string& out, const DesignRow& row) {
  bool first = true;
  for (std::size_t i = 0; i < row.typed.size(); ++i) {
    // Written with -0 as 0, since a design value of "-0" reads as a sign
    // where there is none; so 0 and -0 may share their text.
    if (!typed_known_ || row.typed[i] != typed_[i]) {
      typed_[i] = row.typed[i];
      typed_text_[i] = ShortestText(row.typed[i] + 0.0);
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
  if (measured_ && row.measured) {
    for (const MeasuredFigure& figure : kMeasuredFigures) {
      AppendNumber(out, figure.value(*row.measured), first);
    }
    for (double value : row.measured->radiated) AppendNumber(out, value, first);
  }
  if (calibration_ && row.calibrated) {
    for (const CalibratedFigure& figure : kCalibratedFigures) {
      if (!IsWritten(figure, *calibration_, limit_.has_value())) continue;
      AppendNumber(out, figure.value(*row.calibrated), first);
    }
  }
  out += '\n';
}

}  // namespace varlock
