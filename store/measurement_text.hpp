// A reading made at the station, as typed after --measured and on a
// "measured =" line of a design file: fields NAME=NUMBER separated by commas,
// blanks around each allowed, each name in either case and once.
//   f=KHZ,I=AMPS[,P=WATTS]                   the current at the foot
//   f=KHZ,R=OHMS                             the resistance at the foot, coil taken out
//   f=KHZ,E=MICROVOLTS_PER_METRE,d=KM,I=AMPS[,P=WATTS]   a field strength and the current
#pragma once

#include <string>
#include <string_view>

#include "model/measurement.hpp"

namespace varlock {

// The three forms, for messages.
inline constexpr std::string_view kMeasurementForms =
    "f=KHZ,I=AMPS[,P=WATTS], f=KHZ,R=OHMS or f=KHZ,E=MICROVOLTS_PER_METRE,d=KM,I=AMPS";

// Reads `text` into `measurement`. On failure `why` names the field and what
// it may be, and nothing is kept.
bool ReadMeasurement(std::string_view text, Measurement& measurement, std::string& why);

// The measurement as ReadMeasurement reads it back, shortest numbers.
std::string MeasurementText(const Measurement& measurement);

}  // namespace varlock
