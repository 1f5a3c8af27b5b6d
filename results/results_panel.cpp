#include "results/results_panel.hpp"

#include "layout/field.hpp"
#include "model/shown_results.hpp"
#include "layout/screen_layout.hpp"

namespace varlock {

namespace {

constexpr int kLeftColumn = 20;
constexpr int kLeftWidth = 8;
constexpr int kLeftLastColumn = 44;  // right-hand labels begin in column 45
constexpr int kRightColumn = 66;
constexpr int kRightWidth = 6;
constexpr int kRightLastColumn = 80;
constexpr double kCoilWireWarningDiameter = 5;  // millimetres

struct ResultField {
  int row;  // panel row
  bool right;
  int decimals;
};

// In the order of the shown results.
constexpr std::array<ResultField, kShownResultCount> kResultFields{{
    {2, false, 0},   // coil inductance, microhenries
    {2, true, 1},    // power lost in antenna, watts
    {3, false, 0},   // number of turns
    {3, true, 1},    // power lost in ground, watts
    {4, false, 1},   // coil wire diameter, millimetres
    {4, true, 1},    // power lost in coil, watts
    {5, false, 1},   // coil wire length, metres
    {5, true, 1},    // power radiated, watts
    {6, false, 0},   // coil Q
    {7, false, 1},   // turn of the 50-ohm tap
    {7, true, 1},    // antenna current, amperes
    {8, false, 0},   // antenna and coil capacitance, picofarads
    {8, true, 1},    // peak coil voltage, kilovolts
    {9, false, 0},   // antenna and ground Q
    {10, false, 1},  // bandwidth, kilohertz
    {10, true, 1},   // radials RF input resistance, ohms
    {11, false, 3},  // radiation resistance, ohms
    {11, true, 1},   // other ground losses, ohms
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
    const FieldPlace place =
        field.right
            ? FieldPlace{kRightColumn, field.row, kRightWidth, field.decimals, kRightLastColumn}
            : FieldPlace{kLeftColumn, field.row, kLeftWidth, field.decimals, kLeftLastColumn};
    WriteField(console, values[i], place,
               kResultsLabelLines[static_cast<std::size_t>(field.row - 2)], kLightCyan);
  }

  SelectRegion(console, Region::WarningLine);
  if (results.CoilWireDiameter > kCoilWireWarningDiameter) {
    console.SetBackground(kBlack);
    console.SetTextColour(kLightMagenta);
    console.Clear();
    console.Write(kWireWarning);
  }
  if (results.Range == RangeFlag::High) {
    console.SetBackground(kCyan);
    console.SetTextColour(kRed, true);
    console.Clear();
    console.Write(kInvalidWarning);
  }
}

}  // namespace varlock
