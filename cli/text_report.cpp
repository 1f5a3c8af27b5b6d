#include "cli/text_report.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "store/measurement_text.hpp"
#include "text/fixed_point.hpp"
#include "text/shortest_number.hpp"

namespace varlock {

namespace {

struct Line {
  std::string name;
  std::string value;
  std::string unit;
  std::string note;
};

struct Section {
  std::string title;
  std::vector<Line> lines;
};

Section DesignSection(const DesignRow& row) {
  Section section{"Design, as evaluated", {}};
  for (std::size_t i = 0; i < kDesignValues.size(); ++i) {
    const DesignValue& value = kDesignValues[i];
    Line line{std::string(1, value.letter) + "  " + std::string(value.name),
              ShortestText(TypedValue(row.design, value)), std::string(value.typed_unit), ""};
    if (value.field != nullptr && RaisedToLimit(value, row.typed[i]) != row.typed[i]) {
      line.note = "raised to its lower limit from " + ShortestText(row.typed[i]);
    }
    section.lines.push_back(line);
  }
  return section;
}

Section ResultsSection(const DesignRow& row) {
  Section section{"Results", {}};
  for (std::size_t i = 0; i < kShownResults.size(); ++i) {
    const ShownResult& result = kShownResults[i];
    section.lines.push_back({std::string(result.name),
                             FormatFixed(row.shown[i], 0, result.decimals),
                             std::string(result.unit), ""});
  }
  return section;
}

Section RadiatedSection(const DesignRow& row) {
  Section section{"Radiated power, by the factors of a short vertical over ground", {}};
  for (std::size_t i = 0; i < kRadiatedFigures.size(); ++i) {
    const RadiatedFigure& figure = kRadiatedFigures[i];
    section.lines.push_back({std::string(figure.name),
                             FormatFixed(row.radiated[i], 0, figure.decimals),
                             std::string(figure.unit), ""});
  }
  return section;
}

Section LimitSection(const DesignRow& row, const LicenceLimit& limit) {
  std::string kind(limit.figure->kind);
  for (char& ch : kind) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  Section section{"At the limit of " + ShortestText(limit.watts) + " W " + kind +
                      (row.measured ? ", at the efficiency measured" : ""),
                  {}};
  const PowerFigure& power = kTransmitterPowerAtLimit;
  Line line{std::string(power.name), FormatFixed(row.limit->transmitter_power, 0, power.decimals),
            std::string(power.unit), ""};
  // A dash says why: no power reaches the limit, or none that a number holds.
  if (!std::isfinite(row.limit->transmitter_power)) {
    line.note = row.results.RadiatedFraction > 0
                    ? "beyond any power that a number holds"
                    : "no power reaches the limit: the design radiates nothing";
  }
  section.lines.push_back(line);
  for (std::size_t i = 0; i < kShownAtLimit.size(); ++i) {
    const ShownResult& result = kShownResults[kShownAtLimit[i]];
    section.lines.push_back({std::string(result.name),
                             FormatFixed(row.limit->shown[i], 0, result.decimals),
                             std::string(result.unit), ""});
  }
  return section;
}

Section MeasuredSection(const MeasuredCurrent& measured) {
  Section section{"From the antenna current measured, " + ShortestText(measured.current) + " A",
                  {}};
  for (const MeasuredFigure& figure : kMeasuredFigures) {
    section.lines.push_back({std::string(figure.name),
                             FormatFixed(figure.value(measured), 0, figure.decimals),
                             std::string(figure.unit),
                             figure.key == "power_radiated_W" ? std::string(kUpperBoundNote) : ""});
  }
  for (std::size_t i = 0; i < kRadiatedFigures.size(); ++i) {
    const RadiatedFigure& figure = kRadiatedFigures[i];
    section.lines.push_back({std::string(figure.name),
                             FormatFixed(measured.radiated[i], 0, figure.decimals),
                             std::string(figure.unit), ""});
  }
  return section;
}

std::string CalibrationTitle(const Calibration& calibration) {
  std::string readings;
  for (std::size_t i = 0; i < calibration.readings.size(); ++i) {
    if (i > 0) readings += i + 1 == calibration.readings.size() ? " and " : ", ";
    readings += MeasurementText(calibration.readings[i]);
  }
  const std::string exponent = FormatFixed(calibration.exponent, 0, 2);
  return "Calibrated from " + readings + "; ground loss falling as f^-" + exponent +
         (calibration.exponent_fitted ? " beyond the readings, fitted to them"
                                      : ", the published stations' mean");
}

Section CalibratedSection(const DesignRow& row, const Calibration& calibration, bool with_limit) {
  Section section{CalibrationTitle(calibration), {}};
  for (const CalibratedFigure& figure : kCalibratedFigures) {
    if (!IsWritten(figure, calibration, with_limit)) continue;
    Line line{std::string(figure.name),
              FormatFixed(figure.value(*row.calibrated), 0, figure.decimals),
              std::string(figure.unit), ""};
    if (figure.key == "power_radiated_W" && calibration.field.empty()) {
      line.note = kUpperBoundNote;
    }
    section.lines.push_back(line);
  }
  return section;
}

}  // namespace

std::string TextReport(const DesignRow& row, const std::optional<LicenceLimit>& limit,
                       const std::optional<Calibration>& calibration) {
  std::vector<Section> sections{DesignSection(row), ResultsSection(row), RadiatedSection(row)};
  if (row.measured) sections.push_back(MeasuredSection(*row.measured));
  if (calibration && row.calibrated) {
    sections.push_back(CalibratedSection(row, *calibration, limit.has_value()));
  }
  if (limit && row.limit) sections.push_back(LimitSection(row, *limit));

  std::size_t name_width = 0;
  std::size_t value_width = 0;
  std::size_t unit_width = 0;
  for (const Section& section : sections) {
    for (const Line& line : section.lines) {
      name_width = std::max(name_width, line.name.size());
      value_width = std::max(value_width, line.value.size());
      unit_width = std::max(unit_width, line.unit.size());
    }
  }
  std::string out;
  for (const Section& section : sections) {
    out += section.title + "\n";
    for (const Line& line : section.lines) {
      std::string text = "  " + line.name + std::string(name_width - line.name.size() + 2, ' ') +
                         std::string(value_width - line.value.size(), ' ') + line.value;
      if (!line.unit.empty() || !line.note.empty()) text += " " + line.unit;
      if (!line.note.empty())
        text += std::string(unit_width - line.unit.size() + 2, ' ') + line.note;
      out += text + "\n";
    }
    out += "\n";
  }
  out += "Warnings\n";
  if (!row.wire_warning && !row.results_invalid) out += "  none\n";
  if (row.results_invalid) out += "  " + std::string(kInvalidWarningText) + "\n";
  if (row.wire_warning) out += "  " + std::string(kWireWarningText) + "\n";
  return out;
}

}  // namespace varlock
