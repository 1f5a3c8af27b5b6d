#include "layout/screen_layout.hpp"

namespace varlock {

namespace {

constexpr std::array<RegionLayout, 12> kRegions{{
    {1, 1, kLightGreen, kBlue, true},    // TitleBar
    {2, 24, kLightCyan, kBlack, true},   // PageArea
    {25, 25, kYellow, kRed, true},       // PromptLine
    {1, 12, kYellow, kRed, false},       // InputPanel
    {13, 24, kYellow, kBlue, false},     // ResultsPanel
    {2, 4, kLightGreen, kBlack, true},   // PageHeader
    {5, 24, kLightCyan, kBlack, true},   // PageBody
    {24, 24, kKeepColour, kBlue, true},  // WarningLine
    {2, 14, kLightCyan, kBlack, true},   // NotesUpper
    {15, 15, kLightGreen, kBlue, true},  // NotesDivider
    {16, 24, kLightCyan, kBlack, true},  // NotesLower
    {1, 25, kLightGrey, kBlack, true},   // WholeScreen
}};

}  // namespace

const std::array<std::string_view, 11> kInputPanelLines{
    "",
    "          T-ANTENNA                                GROUND RADIALS",
    " T. Top length, metres .....              N. Number of radial wires ..",
    " H. Height of top, metres ..              L. Length of radials, metres",
    " V. HF feeder length, metres              D. Radial wire diameter, mm.",
    " J. Antenna wire diameter mm              B. Burial depth, milli-metre",
    " U. Feeder wire spacing, mm.              S. Soil type, from 1 to 5 ..",
    "",
    "         TUNING COIL                                 TRANSMITTER",
    " C. Coil former length, mm .              F. Frequency, kilo-hertz ...",
    " W. Coil former diameter, mm              P. Power output, watts .....",
};

RegionLayout LayoutOf(Region region) {
  return kRegions[static_cast<std::size_t>(region)];
}

void SelectRegion(Console& console, Region region) {
  const RegionLayout layout = LayoutOf(region);
  console.SelectArea(layout.first_row, layout.last_row);
  if (layout.text != kKeepColour) console.SetTextColour(layout.text);
  console.SetBackground(layout.background);
  if (layout.cleared) console.Clear();
}

void DrawInputPanel(Console& console) {
  SelectRegion(console, Region::InputPanel);
  console.SetTextColour(kLightCyan);
  console.Clear();
  for (std::size_t row = 0; row + 1 < kInputPanelLines.size(); ++row) {
    console.WriteLine(kInputPanelLines[row]);
  }
  console.Write(kInputPanelLines.back());
}

}  // namespace varlock
