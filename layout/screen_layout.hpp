// The fixed regions of the screen, each a band of whole rows with its own
// colours, and the input panel's labels.
#pragma once

#include <array>
#include <string_view>

#include "console/console.hpp"

namespace varlock {

enum class Region {
  TitleBar,
  PageArea,
  PromptLine,
  InputPanel,
  ResultsPanel,
  PageHeader,
  PageBody,
  WarningLine,
  NotesUpper,
  NotesDivider,
  NotesLower,
  WholeScreen,  // only for leaving the program
};

inline constexpr int kKeepColour = -1;

struct RegionLayout {
  Region region;
  int first_row;
  int last_row;
  int text;  // text colour, or kKeepColour to leave it as it was
  int background;
  bool cleared;  // whether selecting the region clears it
};

RegionLayout LayoutOf(Region region);

// Makes the region the current area, sets its colours, clears it if it is
// cleared when selected; the cursor goes to its top-left cell.
void SelectRegion(Console& console, Region region);

// The input panel's text, rows 1 to 11 (row 12 stays blank).
extern const std::array<std::string_view, 11> kInputPanelLines;

// The input panel with its labels and no values.
void DrawInputPanel(Console& console);

}  // namespace varlock
