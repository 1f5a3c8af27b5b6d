#include "store/measurement_text.hpp"

#include <array>
#include <optional>

#include "text/number_grammar.hpp"
#include "text/plain_text.hpp"
#include "text/shortest_number.hpp"

namespace varlock {

namespace {

struct FieldName {
  char name;  // as written in messages; read in either case
  std::string_view meaning;
};

// In the order a reading is written back.
constexpr std::array<FieldName, 6> kFields{{
    {'f', "the frequency, a number of kilohertz above 0, such as 136"},
    {'I', "the antenna current at the foot, a number of amperes above 0, such as 1.4"},
    {'P', "the transmitter power, a number of watts above 0, such as 100"},
    {'R',
     "the resistance at the foot with the coil taken out, a number of ohms above 0, such as "
     "40"},
    {'E', "the field strength, a number of microvolts per metre above 0, such as 250"},
    {'d', "the distance of the field strength, a number of kilometres above 0, such as 10"},
}};
constexpr std::size_t kF = 0;
constexpr std::size_t kI = 1;
constexpr std::size_t kP = 2;
constexpr std::size_t kR = 3;
constexpr std::size_t kE = 4;
constexpr std::size_t kD = 5;

std::optional<std::size_t> FieldOf(std::string_view name) {
  if (name.size() != 1) return std::nullopt;
  for (std::size_t i = 0; i < kFields.size(); ++i) {
    if ((name[0] | 0x20) == (kFields[i].name | 0x20)) return i;
  }
  return std::nullopt;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::string Named(std::size_t field) {
  return std::string(1, kFields[field].name) + "=";
}

}  // namespace

std::string MeasurementForms() {
  return ListedWords(
      kReadingForms, +[](const ReadingForm& form) { return form.fields; }, " or ");
}

bool ReadMeasurement(std::string_view text, Measurement& measurement, std::string& why) {
  std::array<std::optional<double>, kFields.size()> given;
  std::string_view rest = text;
  for (;;) {
    const std::size_t comma = rest.find(',');
    const std::string_view part = Trimmed(rest.substr(0, comma));
    const std::size_t equals = part.find('=');
    if (part.empty()) {
      why = "an empty field; a reading is " + MeasurementForms();
      return false;
    }
    const std::string_view name = Trimmed(part.substr(0, equals));
    const std::optional<std::size_t> field = FieldOf(name);
    if (!field) {
      why = "\"" + std::string(name) + "\" is not a field of a reading; a reading is " +
            MeasurementForms();
      return false;
    }
    if (equals == std::string_view::npos) {
      why = std::string(name) + " needs a value: " + std::string(kFields[*field].meaning);
      return false;
    }
    if (given[*field]) {
      why = std::string(name) + " is given twice; give each field once";
      return false;
    }
    const std::string_view value = Trimmed(part.substr(equals + 1));
    const ParsedNumber number = ParseNumber(value);
    if (number.status != NumberStatus::Valid || !IsPositiveReading(number.value)) {
      why = Named(*field) + std::string(value) + ": " + std::string(kFields[*field].meaning);
      return false;
    }
    given[*field] = number.value;
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }

  if (!given[kF]) {
    why = "no f=KHZ, the frequency of the reading; a reading is " + MeasurementForms();
    return false;
  }
  Measurement m;
  m.frequency = *given[kF];
  if (given[kR]) {
    for (std::size_t other : {kI, kP, kE, kD}) {
      if (given[other]) {
        why = Named(other) +
              " does not go with R=, which is read with the coil taken out; give "
              "each reading as its own";
        return false;
      }
    }
    m.kind = MeasurementKind::Resistance;
    m.resistance = *given[kR];
  } else if (given[kE] || given[kD]) {
    for (std::size_t needed : {kE, kD, kI}) {
      if (!given[needed]) {
        why =
            "a field strength needs " + Named(needed) + ": " + std::string(kFields[needed].meaning);
        return false;
      }
    }
    m.kind = MeasurementKind::FieldStrength;
    m.field_strength = *given[kE];
    m.distance = *given[kD];
    m.current = *given[kI];
  } else if (given[kI]) {
    m.kind = MeasurementKind::Current;
    m.current = *given[kI];
  } else {
    why = "no I=, R= or E=: a reading is " + MeasurementForms();
    return false;
  }
  if (given[kP]) m.power = *given[kP];
  measurement = m;
  return true;
}

std::string MeasurementText(const Measurement& m) {
  std::string text = "f=" + ShortestText(m.frequency);
  const auto add = [&](std::size_t field, double value) {
    text += "," + Named(field) + ShortestText(value);
  };
  switch (m.kind) {
    case MeasurementKind::Resistance:
      add(kR, m.resistance);
      break;
    case MeasurementKind::FieldStrength:
      add(kE, m.field_strength);
      add(kD, m.distance);
      add(kI, m.current);
      break;
    case MeasurementKind::Current:
      add(kI, m.current);
      break;
  }
  if (m.power > 0) add(kP, m.power);
  return text;
}

}  // namespace varlock
