#include "cli/station_readings.hpp"

#include "model/design_values.hpp"
#include "store/measurement_text.hpp"
#include "text/fixed_point.hpp"
#include "text/shortest_number.hpp"

namespace varlock {

namespace {

// Three figures or so, as a message needs them.
std::string Rounded(double value) {
  return FormatFixed(value, 0, value < 1 ? 3 : value < 10 ? 2 : value < 100 ? 1 : 0);
}

std::string Ohms(double ohms) {
  return Rounded(ohms) + " ohm";
}

}  // namespace

bool ReadReadings(const std::vector<std::string>& texts, std::string_view source,
                  std::vector<GivenMeasurement>& readings, std::string& error) {
  for (const std::string& text : texts) {
    GivenMeasurement given{{}, std::string(source) + text};
    std::string why;
    if (!ReadMeasurement(text, given.measurement, why)) {
      error = given.source + ": " + why;
      return false;
    }
    readings.push_back(std::move(given));
  }
  if (readings.size() > kMostMeasurements) {
    error = std::to_string(readings.size()) + " readings; a calibration takes at most " +
            std::to_string(kMostMeasurements);
    return false;
  }
  return true;
}

bool ReadCalibration(const std::vector<std::string>& texts, DesignRequest& request,
                     std::optional<Calibration>& calibration, std::string& warning,
                     std::string& error) {
  if (!ReadReadings(texts, std::string(kMeasuredOption) + " ", request.measurements, error)) {
    return false;
  }
  if (request.measurements.empty()) return true;
  std::vector<Measurement> readings;
  for (const GivenMeasurement& given : request.measurements) readings.push_back(given.measurement);
  const DesignParameters station = HeldDesign(request.station);
  Calibration made;
  const CalibrationRefusal refusal = Calibrate(station, readings, made);
  const GivenMeasurement& culprit = request.measurements[refusal.reading];
  const std::string at = " at " + ShortestText(culprit.measurement.frequency) + " kHz";
  switch (refusal.fault) {
    case CalibrationFault::None:
      break;
    case CalibrationFault::BelowAntenna:
      error = culprit.source + ": " +
              (culprit.measurement.kind == MeasurementKind::Resistance
                   ? "R=" + ShortestText(culprit.measurement.resistance) +
                         " ohm is no more than the " + Ohms(refusal.ohms) + " the antenna alone has"
                   : "P / I^2 = " + Ohms(refusal.other_ohms) + " is no more than the " +
                         Ohms(refusal.ohms) + " the antenna and coil have") +
              at + "; the ground loss would be negative";
      return false;
    case CalibrationFault::Disagree:
      error = culprit.source + ": disagrees with " + request.measurements[refusal.other].source +
              ": ground losses of " + Ohms(refusal.ohms) + " and " + Ohms(refusal.other_ohms) + at +
              ", further apart than their errors allow; give the one to trust";
      return false;
  }
  for (std::size_t i = 0, field = 0; i < readings.size(); ++i) {
    if (readings[i].kind != MeasurementKind::FieldStrength) continue;
    const FieldReading& reading = made.field[field++];
    if (reading.distance <= reading.distance_limit) continue;
    warning += (warning.empty() ? "warning: " : "; ") + request.measurements[i].source +
               ": beyond " + Rounded(reading.distance_limit) +
               " km the ground wave over soil type " + std::to_string(station.SoilType) +
               " loses more than 1 dB at " + ShortestText(readings[i].frequency) +
               " kHz, so the EMRP from this field strength is too low";
  }
  calibration = std::move(made);
  return true;
}

}  // namespace varlock
