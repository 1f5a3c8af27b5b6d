// A reading made at the station, as typed after --measured and on a
// "measured =" line of a design file: fields NAME=NUMBER separated by commas,
// blanks around each allowed, each name in either case and once, in one of
// the forms of kReadingForms.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "model/measurement.hpp"

namespace varlock {

struct ReadingForm {
  std::string_view fields;   // "f=KHZ,R=OHMS"
  std::string_view meaning;  // what is read, for the help
};

inline constexpr std::array kReadingForms{
    ReadingForm{"f=KHZ,I=AMPS[,P=WATTS]",
                "the antenna current at the foot, from the transmitter power (by default the "
                "design's P)"},
    ReadingForm{"f=KHZ,R=OHMS",
                "the resistance at the foot with the coil taken out, as a bridge reads it"},
    ReadingForm{"f=KHZ,E=MICROVOLTS_PER_METRE,d=KM,I=AMPS[,P=WATTS]",
                "a field strength at a distance, with the antenna current at the time"},
};

// The forms, for messages: "f=KHZ,I=AMPS[,P=WATTS], f=KHZ,R=OHMS or ...".
std::string MeasurementForms();

// Reads `text` into `measurement`. On failure `why` names the field and what
// it may be, and nothing is kept.
bool ReadMeasurement(std::string_view text, Measurement& measurement, std::string& why);

// The measurement as ReadMeasurement reads it back, shortest numbers.
std::string MeasurementText(const Measurement& measurement);

}  // namespace varlock
