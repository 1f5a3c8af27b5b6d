#include "entry/enter_parameter.hpp"

#include <string>

#include "console/field.hpp"
#include "shell/screen_layout.hpp"

namespace varlock {

namespace {

using P = DesignParameters;

constexpr int kLeftLastColumn = 41;   // right-hand labels begin in column 42
constexpr int kRightLastColumn = 80;  // the end of the row
constexpr int kEchoWidth = 7;

// The mistake message stands on the warning row in colours of its own.
constexpr int kMessageText = kWhite;
constexpr int kMessageBackground = kMagenta;
// The run stands in quotes, so that it never runs into the sentence around it.
constexpr std::string_view kMessageHint = "\". Type a number such as 137, 0.5 or 1e3.";

const EntryLayout& EntryOf(char letter) {
  for (const EntryLayout& entry : kEntries) {
    if (entry.letter == letter) return entry;
  }
  return kEntries.front();
}

// Cuts `run` to at most `room` characters (not bytes), marking a cut with "...".
std::string Shortened(std::string_view run, std::size_t room) {
  std::size_t characters = 0;
  for (char ch : run) characters += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
  if (characters <= room) return std::string(run);
  std::string out;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < run.size(); ++i) {
    const bool starts_character = (static_cast<unsigned char>(run[i]) & 0xC0) != 0x80;
    if (starts_character && kept++ == room - 3) break;
    out += run[i];
  }
  return out + "...";
}

void ShowMistake(Console& console, NumberStatus status, std::string_view run) {
  const std::string_view what =
      status == NumberStatus::TooLarge ? " Too large a number: \"" : " Not a number: \"";
  const std::size_t room = Screen::kColumns - 1 - what.size() - kMessageHint.size();
  SelectRegion(console, Region::WarningLine);
  console.SetBackground(kMessageBackground);
  console.SetTextColour(kMessageText);
  console.Clear();
  console.Write(what);
  console.Write(Shortened(run, room));
  console.Write(kMessageHint);
}

double ReadValidNumber(Console& console, NumberReader& reader, const EntryLayout& entry) {
  bool mistake_shown = false;
  for (;;) {
    SelectRegion(console, Region::PromptLine);
    console.Write(entry.prompt);
    const std::string run = reader.NextRun(console);
    const ParsedNumber number = ParseNumber(run);
    if (number.status == NumberStatus::Valid) {
      if (mistake_shown) SelectRegion(console, Region::WarningLine);
      return number.value;
    }
    reader.DiscardLine();
    ShowMistake(console, number.status, run);
    mistake_shown = true;
  }
}

void EnterSoil(Console& console, DesignParameters& design, const EntryLayout& entry) {
  SelectRegion(console, Region::PromptLine);
  console.Write(entry.prompt);
  const char digit = ReadChoice(console, "12345");
  SelectRegion(console, Region::InputPanel);
  console.MoveTo(entry.column, entry.row);
  console.Write(std::string_view(&digit, 1));
  SetSoil(design, digit - '0');
}

}  // namespace

const std::array<EntryLayout, 14> kEntries{{
    {'T', &P::TopLength, " Enter overall length of horizontal top of T, metres ....   ", 29, 3, 1,
     0.01, LimitTime::AfterEcho},
    {'H', &P::TopHeight, " Enter average height of top above ground, metres ....   ", 29, 4, 1, 0.1,
     LimitTime::BeforeEcho},
    {'V', &P::FeederLength,
     " Enter length of feeder plus length of ground connection, metres ....  ", 29, 5, 1, 0.01,
     LimitTime::AfterEcho},
    {'J', &P::WireDiameter, " Enter average antenna/feeder wire diameter, millimetres ....   ", 29,
     6, 1, 0, LimitTime::None},
    {'U', &P::FeederSpacing, " Enter spacing between twin-feeder wires, millimetres ....   ", 29, 7,
     1, 0, LimitTime::None},
    {'N', &P::RadialCount, " Enter number of radial wires in ground system ....   ", 71, 3, 0, 1,
     LimitTime::BeforeEcho},
    {'L', &P::RadialLength, " Enter average length of radial ground wires, metres ...   ", 71, 4, 1,
     0, LimitTime::None},
    {'D', &P::RadialDiameter, " Enter average diameter of radial wires, millimetres ....   ", 71, 5,
     1, 0, LimitTime::None},
    {'B', &P::BurialDepth,
     " Enter average depth of radials below soil surface, millimetres ....   ", 71, 6, 0, 0.2,
     LimitTime::BeforeEcho},
    {'S', nullptr, " Select soil type:  1 = VGood, 2 = Good, 3 = Average, 4 = Poor, 5 = VPoor ... ",
     77, 7, 0, 0, LimitTime::None},
    {'C', &P::FormerLength, " Enter length of coil former, millimetres ....   ", 29, 10, 0, 0,
     LimitTime::None},
    {'W', &P::FormerDiameter, " Enter diameter of coil former, millimetres ....   ", 29, 11, 0, 0,
     LimitTime::None},
    {'F', &P::Frequency, " Enter operating frequency, kilo-hertz ....   ", 71, 10, 0, 0,
     LimitTime::None},
    {'P', &P::TxPower, " Enter transmitter output power, watts ....   ", 71, 11, 0, 0,
     LimitTime::None},
}};

void EnterParameter(Console& console, DesignParameters& design, NumberReader& reader, char letter) {
  const EntryLayout& entry = EntryOf(letter);
  if (entry.field == nullptr) {
    EnterSoil(console, design, entry);
    return;
  }
  double& field = design.*entry.field;
  field = ReadValidNumber(console, reader, entry);
  if (entry.when == LimitTime::BeforeEcho && field < entry.limit) field = entry.limit;

  SelectRegion(console, Region::InputPanel);
  const FieldPlace place{entry.column, entry.row, kEchoWidth, entry.decimals,
                         entry.column <= kLeftLastColumn ? kLeftLastColumn : kRightLastColumn};
  WriteField(console, field, place, kInputPanelLines[static_cast<std::size_t>(entry.row - 1)],
             kLightCyan);

  if (entry.when == LimitTime::AfterEcho && field < entry.limit) field = entry.limit;
  if (entry.letter == 'F') field /= 1000;  // kilohertz as typed, megahertz as held
}

}  // namespace varlock
