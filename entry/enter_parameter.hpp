// The entry of one design value: its prompt on the prompt line, the typed
// number (or, for the soil type, one key), its echo in the input panel and
// its lower limit.
#pragma once

#include <array>
#include <string_view>

#include "console/console.hpp"
#include "entry/number_reader.hpp"
#include "model/design_parameters.hpp"
#include "model/design_values.hpp"

namespace varlock {

// What the screen adds to a design value: its prompt and where its echo stands.
struct EntryLayout {
  char letter;
  std::string_view prompt;
  int column;  // of the echo in the input panel
  int row;
  int decimals;
};

// In the order of kDesignValues.
inline constexpr std::array<EntryLayout, kDesignValueCount> kEntries{{
    {'T', " Enter overall length of horizontal top of T, metres ....   ", 29, 3, 1},
    {'H', " Enter average height of top above ground, metres ....   ", 29, 4, 1},
    {'V', " Enter length of feeder plus length of ground connection, metres ....  ", 29, 5, 1},
    {'J', " Enter average antenna/feeder wire diameter, millimetres ....   ", 29, 6, 1},
    {'U', " Enter spacing between twin-feeder wires, millimetres ....   ", 29, 7, 1},
    {'N', " Enter number of radial wires in ground system ....   ", 71, 3, 0},
    {'L', " Enter average length of radial ground wires, metres ...   ", 71, 4, 1},
    {'D', " Enter average diameter of radial wires, millimetres ....   ", 71, 5, 1},
    {'B', " Enter average depth of radials below soil surface, millimetres ....   ", 71, 6, 0},
    {'S', " Select soil type:  1 = VGood, 2 = Good, 3 = Average, 4 = Poor, 5 = VPoor ... ", 77, 7,
     0},
    {'C', " Enter length of coil former, millimetres ....   ", 29, 10, 0},
    {'W', " Enter diameter of coil former, millimetres ....   ", 29, 11, 0},
    {'F', " Enter operating frequency, kilo-hertz ....   ", 71, 10, 0},
    {'P', " Enter transmitter output power, watts ....   ", 71, 11, 0},
}};

static_assert([] {
  for (std::size_t i = 0; i < kDesignValues.size(); ++i) {
    if (kEntries[i].letter != kDesignValues[i].letter) return false;
  }
  return true;
}());

// Runs the entry of `letter` (one of kDesignLetters) and returns once the value
// is stored and shown, with the value as typed, before any limit (for the
// soil type its digit). A run that is not a valid number is never stored: a
// message on the warning row says so and the same prompt asks again.
double EnterParameter(Console& console, DesignParameters& design, NumberReader& reader,
                      char letter);

// Echoes `typed` as the value of `letter` exactly as its entry echoes that
// typed value.
void ShowParameter(Console& console, char letter, double typed);

}  // namespace varlock
