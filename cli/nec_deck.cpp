#include "cli/nec_deck.hpp"

#include <cmath>

#include "model/design_values.hpp"
#include "text/fixed_point.hpp"
#include "text/shortest_number.hpp"

namespace varlock {

namespace {

// Below these NEC2 loses the antenna's tiny radiation resistance in its
// numerical noise: marginal at tens of kilohertz, unusable at a few.
constexpr double kNecMarginalBelow = 0.05;  // megahertz
constexpr double kNecUnusableBelow = 0.01;  // megahertz
// The thin-wire kernel wants segments several radii long.
constexpr double kShortestSegmentInRadii = 8;
// NEC2 solves a full complex matrix of the segments: 1.6 GB for 10000.
constexpr double kMostSegments = 10000;

std::string Fixed(double value, int decimals) {
  return FormatFixed(value, 0, decimals);
}

std::string Exponent(double value) {
  return ExponentText(value, 8);
}

// Six significant digits: figures of the model for a reader, not for NEC2.
std::string Figure(double value) {
  return SignificantText(value, 6);
}

std::string Shortest(double value) {
  return ShortestText(value);
}

std::string Point3(const Point& p, double shift) {
  return Fixed(p[0] + shift, 7) + " " + Fixed(p[1], 7) + " " + Fixed(p[2], 7);
}

std::string TypedLine(const DesignParameters& design, const DesignValue& value) {
  std::string line = "CM ";
  line += value.letter;
  line += " = " + Shortest(TypedValue(design, value));
  if (!value.typed_unit.empty()) line += " " + std::string(value.typed_unit);
  return line + ": " + std::string(value.name);
}

struct Feed {
  int tag;
  std::size_t segment;
};

double LowestFrequency(const DesignParameters& design, const NecOptions& options) {
  if (!options.sweep) return design.Frequency;
  const NecFrequencies& s = *options.sweep;
  const double steps = static_cast<double>(s.count - 1);
  const double last = s.geometric ? s.first * std::pow(s.step, steps) : s.first + s.step * steps;
  return std::min(s.first, last);
}

std::vector<std::string> Warnings(const DesignParameters& design, const DesignResults& results,
                                  const NecOptions& options, bool loads_finite) {
  std::vector<std::string> warnings;
  const double lowest = LowestFrequency(design, options);
  if (lowest < kNecUnusableBelow) {
    warnings.emplace_back(
        "below 10 kHz NEC2 is not usable for an antenna this small: its figures are noise");
  } else if (lowest < kNecMarginalBelow) {
    warnings.emplace_back("below 50 kHz NEC2 is marginal for an antenna this small");
  }
  if (design.FeederSpacing / 2 < kShortestSegmentInRadii * design.WireDiameter / 2) {
    warnings.emplace_back(
        "the segments at the top junction are under 8 wire radii: NEC2's thin wires strain");
  }
  if (options.loads && results.Range == RangeFlag::High) {
    warnings.emplace_back(
        "the design is outside the model's range: its loads are not to be trusted");
  }
  if (options.loads && !loads_finite) {
    warnings.emplace_back("the model gives no finite coil or ground loss: the deck has no loads");
  }
  return warnings;
}

}  // namespace

std::string_view NecDeckRefusal(const DesignParameters& design, double longest) {
  if (!(design.WireDiameter > 0)) return "J, the wire diameter, must be above 0 for NEC2";
  if (!(design.FeederSpacing > design.WireDiameter)) {
    return "U, the feeder spacing, must exceed J, the wire diameter, or the feeder wires touch";
  }
  if (!(design.TopLength * 1000 > design.FeederSpacing)) {
    return "T, the top, must be longer than U, the gap between its halves";
  }
  if (!((design.TopHeight + design.TopLength / 2) * 2 / longest < kMostSegments)) {
    return "the antenna needs more than 10000 segments: NEC2's matrix would not fit in memory";
  }
  return {};
}

NecDeck MakeNecDeck(const DesignParameters& design, const DesignResults& results,
                    const NecOptions& options, std::string_view version) {
  const TeeGeometry geometry{design.TopLength, design.TopHeight, design.WireDiameter,
                             design.FeederSpacing, options.longest};
  const std::vector<NecWire> half = HalfWires(geometry);
  const double coil_henries = results.CoilInductance * 1e-6;
  const double ground_ohms = results.RadialSystemResistance + results.OtherGroundLossResistance;
  const bool loads_finite = std::isfinite(coil_henries) && std::isfinite(results.CoilResistance) &&
                            std::isfinite(ground_ohms);
  const bool loads = options.loads && loads_finite;
  const double skin = SkinResistancePerMetre(design.Frequency * 1e6, geometry.radius());

  NecDeck deck;
  deck.warnings = Warnings(design, results, options, loads_finite);
  std::string& out = deck.text;
  const auto card = [&out](const std::string& line) { out += line + "\n"; };

  card("CM VARLOCK " + std::string(version) + ": a T antenna and its loading coil");
  for (const DesignValue& value : kDesignValues) card(TypedLine(design, value));
  card("CM The top, H high, is split at its centre by a gap of U; two feeder wires");
  card("CM run from the gap straight down to the ground, so V (which includes");
  card("CM the ground lead) is not modelled. Wires of radius J/2; segments grow");
  std::size_t segments = 0;
  for (const NecWire& wire : half) segments += 2 * wire.lengths.size();
  card("CM by 1.3 from U/2 at the top junction up to " + Shortest(options.longest) +
       " m: " + std::to_string(segments) + " segments.");
  if (options.wire_loss) {
    card("CM Copper skin-effect loss on every segment: " + Exponent(skin) + " ohm/m at F.");
  } else {
    card("CM Lossless wire.");
  }
  card("CM Source: 1 V on the bottom segment of each feeder wire, the two in");
  card("CM parallel: the feed impedance is 1 / (I1 + I2).");
  if (loads) {
    card("CM Lumped at the feed, as twice the value on each feeder's bottom segment:");
    card("CM the loading coil, " + Figure(results.CoilInductance) + " uH in series with " +
         Figure(results.CoilResistance) + " ohm;");
    card("CM the ground system, " + Figure(ground_ohms) + " ohm: radials " +
         Figure(results.RadialSystemResistance) + " ohm,");
    card("CM other ground losses " + Figure(results.OtherGroundLossResistance) + " ohm.");
    card("CM NEC2 cannot bury radials, and a wire touching lossy Sommerfeld ground");
    card("CM gives a mesh artefact at the feed: the ground loss is a resistance.");
    card("CM The model at F: total resistance " + Figure(results.TotalResistance) +
         " ohm, coil reactance " + Figure(results.TuningReactance) + " ohm.");
  } else {
    card("CM No loads: the feed impedance is the antenna's own.");
  }
  if (options.ground == NecGround::Sommerfeld) {
    card("CM Sommerfeld ground of the soil type, for the far-field pattern only:");
    card("CM the feed impedance over it is not the antenna's.");
  } else {
    card("CM Perfect ground.");
  }
  for (const std::string& warning : deck.warnings) card("CM WARNING: " + warning);
  card("CE");

  std::vector<Feed> feeds;
  const std::string radius = Exponent(geometry.radius());
  int tag = 0;
  for (const double side : {1.0, -1.0}) {
    for (std::size_t index = 0; index < half.size(); ++index) {
      const NecWire& wire = half[index];
      if (wire.lengths.empty()) continue;  // a gap wider than the longest segment: no taper
      ++tag;
      const Point start{side * wire.start[0], wire.start[1], wire.start[2]};
      const Point end{side * wire.end[0], wire.end[1], wire.end[2]};
      const std::string head = "GW " + std::to_string(tag) + " " +
                               std::to_string(wire.lengths.size()) + " " +
                               Point3(start, options.shift) + " " + Point3(end, options.shift);
      if (wire.graded) {
        // Radius 0 on the GW card: the GC card sets the taper and the radius.
        card(head + " 0");
        card("GC 0 0 1.3 " + radius + " " + radius);
      } else {
        card(head + " " + radius);
      }
      if (index == 1) feeds.push_back({tag, wire.lengths.size()});  // reaches the ground
    }
  }
  card("GE 1");
  if (options.ground == NecGround::Sommerfeld) {
    card("GN 2 0 0 0 " + Shortest(design.SoilPermittivity) + " " +
         Exponent(1 / design.SoilResistivity));
  } else {
    card("GN 1");
  }
  if (options.wire_loss) card("LD 2 0 0 0 " + Exponent(skin) + " 0 0");
  if (loads) {
    for (const Feed& feed : feeds) {
      const std::string at = std::to_string(feed.tag) + " " + std::to_string(feed.segment) + " " +
                             std::to_string(feed.segment) + " ";
      card("LD 0 " + at + Exponent(2 * (results.CoilResistance + ground_ohms)) + " " +
           Exponent(2 * coil_henries) + " 0");
    }
  }
  for (const Feed& feed : feeds) {
    card("EX 0 " + std::to_string(feed.tag) + " " + std::to_string(feed.segment) + " 0 1 0");
  }
  if (options.sweep) {
    const NecFrequencies& s = *options.sweep;
    card("FR " + std::string(s.geometric ? "1 " : "0 ") + std::to_string(s.count) + " 0 0 " +
         Fixed(s.first, 9) + " " + Fixed(s.step, 9));
  } else {
    card("FR 0 1 0 0 " + Fixed(design.Frequency, 9) + " 0");
  }
  // The vertical pattern from the zenith to the horizon, in 5 degree steps.
  card("RP 0 19 1 1000 0 0 5 0");
  card("EN");
  return deck;
}

}  // namespace varlock
