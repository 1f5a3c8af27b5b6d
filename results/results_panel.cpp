#include "results/results_panel.hpp"

#include "layout/field.hpp"
#include "layout/screen_layout.hpp"
#include "model/shown_results.hpp"

namespace varlock {

namespace {

constexpr int kLeftColumn = 20;
constexpr int kLeftWidth = 8;
constexpr int kLeftLastColumn = 44;  // right-hand labels begin in column 45
constexpr int kRightColumn = 66;
constexpr int kRightWidth = 6;
constexpr int kRightLastColumn = 80;

struct ResultField {
  int row;  // panel row
  bool right;
};

// Where each of the shown results stands: the coil and the antenna down the
// left, the power budget and the ground down the right.
constexpr std::array<ResultField, kShownResultCount> kResultFields{{
    {2, false},   // coil inductance
    {3, false},   // number of turns
    {4, false},   // coil wire diameter
    {5, false},   // coil wire length
    {6, false},   // coil Q
    {7, false},   // turn of the 50-ohm tap
    {8, false},   // antenna and coil capacitance
    {9, false},   // antenna and ground Q
    {10, false},  // bandwidth
    {11, false},  // radiation resistance
    {2, true},    // power lost in antenna
    {3, true},    // power lost in ground
    {4, true},    // power lost in coil
    {5, true},    // power radiated
    {7, true},    // antenna current
    {8, true},    // peak coil voltage
    {10, true},   // radials RF input resistance
    {11, true},   // other ground losses
}};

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
  const std::array<double, kShownResultCount> values = ShownResults(design, results);
  for (std::size_t i = 0; i < kResultFields.size(); ++i) {
    const ResultField& field = kResultFields[i];
    const int decimals = kShownResults[i].decimals;
    const FieldPlace place =
        field.right ? FieldPlace{kRightColumn, field.row, kRightWidth, decimals, kRightLastColumn}
                    : FieldPlace{kLeftColumn, field.row, kLeftWidth, decimals, kLeftLastColumn};
    WriteField(console, values[i], place,
               kResultsLabelLines[static_cast<std::size_t>(field.row - 2)], kLightCyan);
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
