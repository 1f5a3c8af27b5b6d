#include "results/results_panel.hpp"

#include "console/field.hpp"
#include "shell/screen_layout.hpp"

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
  double (*value)(const DesignParameters&, const DesignResults&);
};

using D = const DesignParameters&;
using R = const DesignResults&;

// In the order in which they are written.
constexpr std::array<ResultField, 18> kResultFields{{
    {2, false, 0, [](D, R r) { return r.CoilInductance; }},
    {2, true, 1, [](D d, R r) { return r.AntennaLossFraction * d.TxPower; }},
    {3, false, 0, [](D, R r) { return r.CoilTurns; }},
    {3, true, 1, [](D d, R r) { return r.GroundLossFraction * d.TxPower; }},
    {4, false, 1, [](D, R r) { return r.CoilWireDiameter; }},
    {4, true, 1, [](D d, R r) { return r.CoilLossFraction * d.TxPower; }},
    {5, false, 1, [](D, R r) { return r.CoilWireLength; }},
    {5, true, 1, [](D d, R r) { return r.RadiatedFraction * d.TxPower; }},
    {6, false, 0, [](D, R r) { return r.CoilQ; }},
    {7, false, 1, [](D, R r) { return r.TapTurns; }},
    {7, true, 1, [](D, R r) { return r.AntennaCurrent; }},
    {8, false, 0, [](D, R r) { return r.AntennaCoilCapacitance; }},
    {8, true, 1, [](D, R r) { return r.PeakCoilVoltage / 1000; }},  // kilovolts
    {9, false, 0, [](D, R r) { return r.AntennaQ; }},
    {10, false, 1, [](D d, R r) { return 1000 * d.Frequency / r.AntennaQ; }},  // kilohertz
    {10, true, 1, [](D, R r) { return r.RadialSystemResistance; }},
    {11, false, 3, [](D, R r) { return r.RadiationResistance; }},
    {11, true, 1, [](D, R r) { return r.OtherGroundLossResistance; }},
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
  for (const ResultField& field : kResultFields) {
    const FieldPlace place =
        field.right
            ? FieldPlace{kRightColumn, field.row, kRightWidth, field.decimals, kRightLastColumn}
            : FieldPlace{kLeftColumn, field.row, kLeftWidth, field.decimals, kLeftLastColumn};
    WriteField(console, field.value(design, results), place,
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
