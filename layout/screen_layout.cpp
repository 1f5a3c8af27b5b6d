#include "layout/screen_layout.hpp"

namespace varlock {

namespace {

constexpr std::array<RegionLayout, 12> kRegions{{
    {Region::TitleBar, 1, 1, kLightGreen, kBlue, true},
    {Region::PageArea, 2, 24, kLightCyan, kBlack, true},
    {Region::PromptLine, 25, 25, kYellow, kRed, true},
    {Region::InputPanel, 1, 12, kYellow, kRed, false},
    {Region::ResultsPanel, 13, 24, kYellow, kBlue, false},
    {Region::PageHeader, 2, 4, kLightGreen, kBlack, true},
    {Region::PageBody, 5, 24, kLightCyan, kBlack, true},
    {Region::WarningLine, 24, 24, kKeepColour, kBlue, true},
    {Region::NotesUpper, 2, 14, kLightCyan, kBlack, true},
    {Region::NotesDivider, 15, 15, kLightGreen, kBlue, true},
    {Region::NotesLower, 16, 24, kLightCyan, kBlack, true},
    {Region::WholeScreen, 1, 25, kLightGrey, kBlack, true},
}};

// Looked up by the region's number, so the table stands in the enum's order.
static_assert([] {
  for (std::size_t i = 0; i < kRegions.size(); ++i) {
    if (kRegions[i].region != static_cast<Region>(i)) return false;
  }
  return true;
}());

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
