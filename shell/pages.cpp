#include "shell/pages.hpp"

#include <array>
#include <span>
#include <string_view>

#include "layout/screen_layout.hpp"
#include "shell/notice.hpp"

namespace varlock {

void Quit(Console& console) {
  SelectRegion(console, Region::WholeScreen);
  console.End(0);
}

namespace {

// One line of a page and the screen row it stands on.
struct PageLine {
  int row;
  std::string_view text;
};

// The lines that one region of a page holds, in the region's own text colour
// unless another is given.
struct PageBlock {
  Region region;
  std::span<const PageLine> lines;
  int text_colour = kKeepColour;
};

// A whole screen: its blocks, then the prompt and the keys it accepts.
struct Page {
  std::span<const PageBlock> blocks;
  std::string_view prompt;
  std::string_view keys;
};

constexpr std::string_view kTitlePrompt =
    " E(nter program data now),  R(ead notes)  or Q(uit program) ....   ";
constexpr std::string_view kMoreNotesPrompt = " R(ead more notes) or Q(uit program) ....   ";
constexpr std::string_view kLastNotesPrompt = " E(nter program data now) or Q(uit program) ....   ";

// The title page.

constexpr auto kProgramLine = std::to_array<PageLine>({{1, " Program Name: VARLOCK"}});

constexpr auto kTitleHeading = std::to_array<PageLine>({
    {3, "   PERFORMANCE OF A T-ANTENNA, TUNED AGAINST A SYSTEM OF BURIED RADIAL WIRES"},
});

constexpr auto kTitleBody = std::to_array<PageLine>({
    {5, "A dipole centre-fed through a twin feeder can serve as a T antenna at LF and"},
    {6, "VLF, but it needs a good ground system and a physically large tuning coil for a"},
    {7, "useful radiating efficiency. This program helps with the design by predicting"},
    {8, "the power lost in each part of the installation for a given power input."},
    {10, "Where licence conditions limit a station's effective radiated power (ERP), the"},
    {11, "program estimates the largest power allowed from the transmitter's power"},
    {12, "amplifier. Once the station is built, the power actually radiated follows from"},
    {13, "the measured antenna input current and the computed radiation resistance: ERP"},
    {14, "in watts is the current in amperes squared times the radiation resistance in"},
    {15, "ohms. All the radiation may be taken as vertically polarised."},
    {17, "The ground electrode is entered as a set of shallow-buried radial wires. Other"},
    {18, "electrodes, such as rods and plates, can be entered by equivalent dimensions: a"},
    {19, "plate, for example, as a radial whose length is the plate's diagonal and whose"},
    {20, "diameter is half the width of its shorter side."},
    {22, "The program covers frequencies from ELF up to the natural resonant frequency of"},
    {23, "the antenna, where the coil inductance falls to zero; a warning is shown there."},
});

constexpr auto kTitleBlocks = std::to_array<PageBlock>({
    {Region::TitleBar, kProgramLine, kYellow},
    {Region::PageHeader, kTitleHeading},
    {Region::PageBody, kTitleBody},
});

// Notes page 1: soil conductivity and miscellaneous notes.

constexpr auto kSoilHeading = std::to_array<PageLine>({
    {1, "                               SOIL CONDUCTIVITY"},
});

constexpr auto kSoilNotes = std::to_array<PageLine>({
    {3, "The radiating efficiency depends on the conductivity of the soil around the"},
    {4, "antenna. The more moisture and dissolved salts the soil holds, the higher its"},
    {5, "conductivity, which is why conductivity is closely related to soil fertility."},
    {6, "You do not enter conductivity figures: instead, choose one of the five soil"},
    {7, "types below, described by the state of the soil and by what grows on it."},
    // Number and name fill 16 columns, so that every description begins in column 17.
    {9, "1. Very Good.   Moist, dark, highly fertile, compacted agricultural loam."},
    {10, "2. Good.        Drier and lighter but flower gardens, hedges, lawns, trees. "},
    {11, "3. Average.     Some clay or sand content, nevertheless nice lawns, gardens."},
    {12, "4. Poor.        Mixed soil and sand, fairly dry, but flowers, weeds, grasses."},
    {13, "5. Very Poor.   Drained, sloping, sandy clay, rocky, hardy weeds, peat."},
});

constexpr auto kMiscellaneousHeading = std::to_array<PageLine>({
    {15, "                             MISCELLANEOUS  NOTES"},
});

constexpr auto kMiscellaneousNotes = std::to_array<PageLine>({
    {17, "For simplicity, the connection from the bottom of the coil to the ground"},
    {18, "electrode is left out of the model. Its length may be added to the twin-feeder"},
    {19, "length without serious error; if it is disregarded, the program over-estimates"},
    {20, "the number of coil turns required. The height of the top and the length of the"},
    {21, "feeder are entered separately, which also allows for a sloping or bent feeder."},
    {22, "Ideally the coil stands just above or near the common point of the radials,"},
    {23, "which need not be directly under the HF dipole."},
});

constexpr auto kNotesPage1Blocks = std::to_array<PageBlock>({
    {Region::TitleBar, kSoilHeading},
    {Region::NotesUpper, kSoilNotes},
    {Region::NotesDivider, kMiscellaneousHeading},
    {Region::NotesLower, kMiscellaneousNotes},
});

// Notes pages 2 to 4, each under the same heading.

constexpr auto kMoreNotesHeading = std::to_array<PageLine>({
    {1, "                                  MORE NOTES"},
});

// Tuning and high voltages.
constexpr auto kNotesPage2 = std::to_array<PageLine>({
    {3, "With many turns on the coil, fine tuning can be done by moving taps at the top"},
    {4, "of the coil, but the transmitter must be switched off for each change. A small"},
    {5, "trimming capacitor across the coil would need a very high peak voltage rating."},
    {7, "A larger capacitor of lower voltage rating, tapped across part of the coil, has"},
    {8, "practically the same effect: across 1/N of the turns it sees 1/N of the"},
    {9, "voltage, and the capacitance needed is N squared times greater."},
    {11, "To cut the coil loss, keep the tuning capacitor as small as possible by raising"},
    {12, "the coil inductance; the circulating current is then smaller."},
    {14, "Fine tuning is also possible with a roller inductor at the low-voltage end of"},
    {15, "the coil, or a few smaller turns rotated inside one end of the main coil."},
    {17, "Exceptionally high RF voltages may require the feeder to be moved away from"},
    {18, "other structures, and the dipole's end insulators may need replacing."},
    {20, "To isolate the transmitter's own ground from the heavy RF antenna current, use"},
    {21, "a coupling link around the low-voltage end of the coil instead of a tap on the"},
    {22, "coil. The link may need a turn or two more than the tap; if it can be moved"},
    {23, "relative to the end of the coil, it allows an exact impedance match."},
});

// Entering the data, the coil wire and the limits of the results.
constexpr auto kNotesPage3 = std::to_array<PageLine>({
    {3, "If a coaxial line feeds the centre of the dipole, enter its sheath diameter in"},
    {4, "place of the twin-feeder wire spacing. If a single wire replaces the feeder,"},
    {5, "enter its wire diameter in place of the spacing."},
    {7, "The program chooses the coil wire diameter so that the winding pitch is always"},
    {8, "1.41 times the wire diameter, which leaves a gap between adjacent turns."},
    {9, "Close-wound enamel-insulated wire must not be used at high power. For wire"},
    {10, "diameters above 2.5 mm, annealed copper tube may be preferred."},
    {12, "A suitable ratio of coil former length to diameter is from 1.0 to 2.5. Enter"},
    {13, "the exact external diameter of the former; the program itself allows for the"},
    {14, "larger effective coil diameter due to the thickness of the wire."},
    {16, "As the natural resonant frequency is approached and only a few turns are"},
    {17, "needed, the computed 50-ohm tapping point becomes unreliable, and at such a"},
    {18, "relatively high frequency a conventional matching network is the better choice."},
    {19, "As an example, a common multiband dipole design, without its bottom-end coax,"},
    {20, "has its natural resonant frequency as a T near the 160-metre band."},
    {22, "The antenna-to-ground capacitance shown holds at the operating frequency, not"},
    {23, "at DC. Ground loss and radiation resistances refer to the antenna feedpoint."},
});

// The site and its surroundings.
constexpr auto kNotesPage4 = std::to_array<PageLine>({
    {3, "To avoid undue complexity, the model assumes a horizontal site without tall"},
    {4, "buildings or much vegetation, with the exceptions that follow."},
    {6, "Where part of the antenna lies above a house, greenhouses, dense bushes or"},
    {7, "trees, the height to enter is the average height of the top above them,"},
    {8, "averaging short lengths of the top with one another: a top 12 m above open"},
    {9, "ground for half its length and 6 m above a roof for the rest is entered as 9 m."},
    {10, "The same holds for sloping ground, a sloping top or an inverted-V. If in doubt,"},
    {11, "give the height the benefit of the doubt: a lower height both increases the"},
    {12, "antenna's capacitance to ground and reduces its radiation resistance."},
    {14, "Where the vertical wire or feeder runs through the foliage of a tree that"},
    {15, "supports the antenna, its capacitance rises considerably and fewer coil turns"},
    {16, "are needed than computed; the model cannot allow for this. Worse, this extra"},
    {17, "capacitance is very lossy: it adds a loss resistance of which the model knows"},
    {18, "nothing, so that the radiating efficiency is considerably over-estimated. You"},
    {19, "can partly compensate for it by choosing a soil type of lower conductivity, and"},
    {20, "you can judge how well this succeeds by comparing the computed coil tap turns"},
    {21, "with the number of turns actually needed to match a 50-ohm transmitter. Better"},
    {22, "still, keep the feeder clear of the tree."},
});

constexpr auto kNotesPage2Blocks = std::to_array<PageBlock>({
    {Region::TitleBar, kMoreNotesHeading},
    {Region::PageArea, kNotesPage2},
});
constexpr auto kNotesPage3Blocks = std::to_array<PageBlock>({
    {Region::TitleBar, kMoreNotesHeading},
    {Region::PageArea, kNotesPage3},
});
constexpr auto kNotesPage4Blocks = std::to_array<PageBlock>({
    {Region::TitleBar, kMoreNotesHeading},
    {Region::PageArea, kNotesPage4},
});

constexpr Page kTitlePage{kTitleBlocks, kTitlePrompt, "ERQ"};

constexpr auto kNotesPages = std::to_array<Page>({
    {kNotesPage1Blocks, kMoreNotesPrompt, "RQ"},
    {kNotesPage2Blocks, kMoreNotesPrompt, "RQ"},
    {kNotesPage3Blocks, kMoreNotesPrompt, "RQ"},
    {kNotesPage4Blocks, kLastNotesPrompt, "EQ"},
});

// Every line fits in 79 columns, and the lines of a block go down the screen.
constexpr bool IsWellLaidOut(const Page& page) {
  for (const PageBlock& block : page.blocks) {
    int previous_row = 0;
    for (const PageLine& line : block.lines) {
      if (line.text.size() > 79 || line.row <= previous_row) return false;
      previous_row = line.row;
    }
  }
  return true;
}

static_assert(IsWellLaidOut(kTitlePage));
static_assert(IsWellLaidOut(kNotesPages[0]) && IsWellLaidOut(kNotesPages[1]) &&
              IsWellLaidOut(kNotesPages[2]) && IsWellLaidOut(kNotesPages[3]));

// Selects the block's region and writes each line on its row. The line end
// of a line is written only when a later line follows, so rows between
// paragraphs get a bare line end and the last line none.
void DrawBlock(Console& console, const PageBlock& block) {
  SelectRegion(console, block.region);
  if (block.text_colour != kKeepColour) console.SetTextColour(block.text_colour);
  int row = LayoutOf(block.region).first_row;
  for (const PageLine& line : block.lines) {
    for (; row < line.row; ++row) console.WriteLine();
    console.Write(line.text);
  }
}

// Draws the page, writes its prompt and waits for one of its keys; Q quits.
char ShowPage(Console& console, const Page& page, std::string& notice) {
  for (const PageBlock& block : page.blocks) DrawBlock(console, block);
  ShowNotice(console, notice);
  SelectRegion(console, Region::PromptLine);
  console.Write(page.prompt);
  const char key = ReadChoice(console, page.keys);
  if (key == 'Q') Quit(console);
  return key;
}

}  // namespace

void ShowTitlePage(Console& console, std::string& notice) {
  if (ShowPage(console, kTitlePage, notice) == 'R') ShowNotes(console);
}

void ShowTitlePage(Console& console) {
  std::string none;
  ShowTitlePage(console, none);
}

void ShowNotes(Console& console) {
  std::string none;
  for (const Page& page : kNotesPages) ShowPage(console, page, none);
}

}  // namespace varlock
