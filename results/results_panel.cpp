#include "results/results_panel.hpp"

#include "layout/field.hpp"
#include "layout/screen_layout.hpp"
#include "model/figures.hpp"
#include "model/warnings.hpp"

namespace varlock {

namespace {

constexpr int kLeftColumn = 20;
constexpr int kLeftWidth = 8;
constexpr int kLeftResultsEnd = 44;  // the right-hand labels begin in column 45
constexpr int kRightColumn = 66;
constexpr int kRightWidth = 6;
constexpr int kRightResultsEnd = 80;

struct ResultField {
  std::string_view key;  // of the result in kResultFigures
  int row;               // panel row
  bool right;
};

// Where each of the shown results stands: the coil and the antenna down the
// left, the power budget and the ground down the right.
constexpr std::array<ResultField, kResultCount> kResultFields{{
    {"coil_inductance_uH", 2, false},
    {"coil_turns", 3, false},
    {"coil_wire_diameter_mm", 4, false},
    {"coil_wire_length_m", 5, false},
    {"coil_q", 6, false},
    {"tap_turns", 7, false},
    {"antenna_coil_capacitance_pF", 8, false},
    {"antenna_ground_q", 9, false},
    {"bandwidth_kHz", 10, false},
    {"radiation_resistance_ohm", 11, false},
    {"power_antenna_W", 2, true},
    {"power_ground_W", 3, true},
    {"power_coil_W", 4, true},
    {"power_radiated_W", 5, true},
    {"antenna_current_A", 7, true},
    {"peak_coil_voltage_kV", 8, true},
    {"radial_rf_resistance_ohm", 10, true},
    {"other_ground_loss_ohm", 11, true},
}};

constexpr const ResultField* FieldOf(std::string_view key) {
  for (const ResultField& field : kResultFields) {
    if (field.key == key) return &field;
  }
  return nullptr;
}

constexpr bool EveryResultHasAField() {
  for (const Figure& result : kResultFigures) {
    if (FieldOf(result.key) == nullptr) return false;
  }
  return true;
}
static_assert(EveryResultHasAField(), "a shown result without its place on the screen");

}  // namespace

const std::array<std::string_view, 10> kResultsLabelLines{
    " Coil inductance ..          micro-H.       Power lost in antenna        Watts",
    " Number of turns ..                         Power lost in ground.          ..",
    " Coil wire diameter          milli-M.       Power lost in coil...          ..",
    " Coil wire length .          Metres.        Power radiated ......          ..",
    " Coil Q ...........",
    " For 50-ohms tap at          Turns.         Antenna input current        Amps",
    " Antenna & coil C            pico-Farads.   Peak coil voltage ...        K-Volt",
    " Antenna & grnd Q",
    " Antenna bandwidth           kilo-Hertz.    Radials RF input res.        Ohms",
    " Radiation res....           Ohms.          Other ground losses..         ..",
};

FieldPlace ResultFieldPlace(std::size_t result) {
  const Figure& shown = kResultFigures[result];
  const ResultField& field = *FieldOf(shown.key);
  return field.right
             ? FieldPlace{kRightColumn, field.row, kRightWidth, shown.decimals, kRightResultsEnd}
             : FieldPlace{kLeftColumn, field.row, kLeftWidth, shown.decimals, kLeftResultsEnd};
}

void DrawResultsLabels(Console& console) {
  SelectRegion(console, Region::ResultsPanel);
  console.SetTextColour(kLightCyan);
  console.Clear();
  console.WriteLine();
  for (std::size_t i = 0; i + 1 < kResultsLabelLines.size(); ++i) {
    console.WriteLine(kResultsLabelLines[i]);
  }
  console.Write(kResultsLabelLines.back());
}

void ShowResults(Console& console, const DesignParameters& design, const DesignResults& results) {
  SelectRegion(console, Region::ResultsPanel);
  console.SetTextColour(kYellow);
  const std::array<double, kResultCount> values = ResultValues(design, results);
  for (std::size_t i = 0; i < kResultFigures.size(); ++i) {
    const FieldPlace place = ResultFieldPlace(i);
    WriteField(console, values[i], place,
               kResultsLabelLines[static_cast<std::size_t>(place.row - 2)], kLightCyan);
  }

  SelectRegion(console, Region::WarningLine);
  if (NeedsWireWarning(results)) {
    console.SetBackground(kBlack);
    console.SetTextColour(kLightMagenta);
    console.Clear();
    console.Write(" ");
    console.Write(kWireWarningText);
  }
  if (ResultsInvalid(results)) {
    console.SetBackground(kCyan);
    console.SetTextColour(kRed, true);
    console.Clear();
    console.Write(" ");
    console.Write(kInvalidWarningText);
  }
}

}  // namespace varlock
