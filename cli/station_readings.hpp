// The readings made at the station that calc and sweep are given, after
// those of the design file, and the calibration of the station from them:
// the command line's --measured, and the web page's field of readings.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/design_request.hpp"
#include "model/calibration.hpp"

namespace varlock {

// The option that gives a reading on the command line.
inline constexpr std::string_view kMeasuredOption = "--measured";

// Reads each of `texts` as a reading into `readings`, after those already
// there; a message names a reading as `source` and its text ("--measured
// f=136,R=40"). False, with `error`, on the first that does not read, or
// when there are more than a calibration takes.
bool ReadReadings(const std::vector<std::string>& texts, std::string_view source,
                  std::vector<GivenMeasurement>& readings, std::string& error);

// The readings `texts` of --measured after the design file's, and the
// calibration of the station from them (none without readings); `warning`
// says where a field strength was read too far away for its formula.
bool ReadCalibration(const std::vector<std::string>& texts, DesignRequest& request,
                     std::optional<Calibration>& calibration, std::string& warning,
                     std::string& error);

}  // namespace varlock
