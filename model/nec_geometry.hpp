// The T antenna as its NEC2 deck builds it. The top, of overall length T at
// height H, is split at its centre by a gap equal to the feeder spacing U;
// each half joins one of the two feeder wires at x = +-U/2, which run down
// to the ground plane: straight down, or, where V is longer than H, sloping
// away from the top (along y) so that each is V long, as the model's feeder
// and ground lead are. All wires are copper of diameter J.
// Segments start at U/2 at the top junction, where the current divides
// sharply, and grow by a fixed ratio up to a longest segment: uniform long
// segments beside a narrow gap converge badly.
#pragma once

#include <algorithm>
#include <array>
#include <vector>

namespace varlock {

inline constexpr double kSegmentGrowth = 1.3;     // ratio of successive segments near the junction
inline constexpr double kLongestSegment = 0.125;  // metres

// Copper as the wire loss of the model has it: 0.022 ohm for 1 m of 1 mm wire.
inline constexpr double kCopperResistivity = 1.728e-8;  // ohm metres

struct TeeGeometry {
  double top_length;                 // T, metres
  double height;                     // H, metres
  double feeder_length;              // V, metres
  double wire_diameter;              // J, millimetres
  double spacing;                    // U, millimetres
  double longest = kLongestSegment;  // metres

  double radius() const { return wire_diameter / 2000; }
  double junction_x() const { return spacing / 2000; }
  // Each feeder wire as built: V long, but never shorter than the height it
  // must come down.
  double feeder_run() const { return std::max(feeder_length, height); }
};

using Point = std::array<double, 3>;  // x, y, z in metres

struct NecWire {
  Point start;  // junction end
  Point end;
  std::vector<double> lengths;  // segment lengths from start to end
  bool graded;                  // lengths grow by kSegmentGrowth (a GC card in the deck)
};

// The wires of the half at x > 0, each as a graded part and a uniform part:
// feeder (top junction downwards), then top (junction outwards). The half at
// x < 0 is their mirror image. Needs spacing above 0 and the top longer
// than the gap.
std::vector<NecWire> HalfWires(const TeeGeometry& geometry);

// The segments of the whole antenna, both halves, as HalfWires would cut
// them, counted without cutting them: a count beyond any memory is still a
// number.
double SegmentCount(const TeeGeometry& geometry);

// Exact RF resistance per metre of a round copper wire, in ohms, from its
// internal impedance k I0(ka) / (2 pi a sigma I1(ka)) with k = (1 + j) / skin
// depth.
double SkinResistancePerMetre(double frequency_hz, double radius_m);

}  // namespace varlock
