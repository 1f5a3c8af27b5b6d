// The fourteen values of one design, as the user entered them, and the two
// soil constants that follow from the soil type.
#pragma once

#include <array>

namespace varlock {

// The members keep the names of the physics text, and so does SoilTable.
// NOLINTBEGIN(readability-identifier-naming)
struct DesignParameters {
  double TopLength = 0;         // T: overall length of the horizontal top, metres
  double TopHeight = 0;         // H: average height of the top above ground, metres
  double FeederLength = 0;      // V: feeder plus ground connection, metres
  double WireDiameter = 0;      // J: antenna and feeder wire, millimetres
  double FeederSpacing = 0;     // U: between the two feeder wires, millimetres
  double RadialCount = 0;       // N: number of radial wires, never rounded
  double RadialLength = 0;      // L: average radial length, metres
  double RadialDiameter = 0;    // D: radial wire, millimetres
  double BurialDepth = 0;       // B: depth of the radials, millimetres
  int SoilType = 0;             // S: 1 (very good) to 5 (very poor)
  double FormerLength = 0;      // C: coil former, millimetres
  double FormerDiameter = 0;    // W: external diameter of the former, millimetres
  double Frequency = 0;         // F: entered in kilohertz, held in megahertz
  double TxPower = 0;           // P: transmitter output, watts
  double SoilResistivity = 0;   // ohm-metres, from the soil type
  double SoilPermittivity = 0;  // relative, from the soil type
};

struct SoilKind {
  double resistivity;   // ohm-metres
  double permittivity;  // relative
};

// Soil types 1 to 5 at index 0 to 4.
inline constexpr std::array<SoilKind, 5> SoilTable{{
    {25, 20},   // very good
    {50, 16},   // good
    {100, 12},  // average
    {250, 10},  // poor
    {600, 7},   // very poor
}};
// NOLINTEND(readability-identifier-naming)

// Sets the soil type and its two constants; `type` is 1 to 5.
inline void SetSoil(DesignParameters& design, int type) {
  design.SoilType = type;
  design.SoilResistivity = SoilTable[static_cast<std::size_t>(type - 1)].resistivity;
  design.SoilPermittivity = SoilTable[static_cast<std::size_t>(type - 1)].permittivity;
}

}  // namespace varlock
