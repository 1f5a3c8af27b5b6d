#include "model/nec_reactance.hpp"

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "model/design_results.hpp"
#include "model/elementary.hpp"
#include "model/evaluate_design.hpp"
#include "model/maths/functions.hpp"

namespace varlock {

namespace {

constexpr double kEpsilon0 = 8.8541878128e-12;  // farads per metre
// Segments along each half of the T for the electrostatic solution: its
// capacitance moves by under 1 % from 40 to 100 of them.
constexpr double kEstimateSegments = 100;
// Beyond this many segments a half (a gap some 1e50 times narrower than the
// antenna) the solution would take seconds: no estimate.
constexpr std::size_t kMostEstimateSegments = 1000;
// Low enough that the line model is a pure capacitance there.
constexpr double kStaticFrequency = 1e-6;  // megahertz

struct Segment {
  Point a;
  Point b;
  double length;
};

double Distance(const Point& p, const Point& q) {
  return maths::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

// The potential at `p` of a unit charge spread evenly from a to b, times
// 4 pi epsilon0.
double LinePotential(const Point& p, const Point& a, const Point& b, double length) {
  const double r = Distance(p, a) + Distance(p, b);
  return maths::log((r + length) / (r - length)) / length;
}

std::vector<Segment> HalfSegments(const TeeGeometry& geometry) {
  std::vector<Segment> segments;
  for (const NecWire& wire : HalfWires(geometry)) {
    const double total = Distance(wire.start, wire.end);
    double along = 0;
    for (const double length : wire.lengths) {
      Segment s{};
      for (std::size_t i = 0; i < 3; ++i) {
        const double step = (wire.end[i] - wire.start[i]) / total;
        s.a[i] = wire.start[i] + step * along;
        s.b[i] = wire.start[i] + step * (along + length);
      }
      s.length = length;
      along += length;
      segments.push_back(s);
    }
  }
  return segments;
}

// Where the potential is matched: the centre of the segment, moved out to
// the wire's surface across the wire and away from the other half.
Point MatchPoint(const Segment& s, double radius) {
  Point p{};
  for (std::size_t i = 0; i < 3; ++i) p[i] = (s.a[i] + s.b[i]) / 2;
  const double dy = s.b[1] - s.a[1];
  const double dz = s.b[2] - s.a[2];
  const double across = maths::hypot(dy, dz);
  if (across > 0.5 * s.length) {
    // A feeder wire: across it in the y-z plane.
    p[1] += radius * dz / across;
    p[2] -= radius * dy / across;
  } else {
    p[1] += radius;  // along the top
  }
  return p;
}

// Solves a x = rhs in place by Gaussian elimination with partial pivoting.
std::vector<double> Solve(std::vector<std::vector<double>> a, std::vector<double> rhs) {
  const std::size_t n = rhs.size();
  for (std::size_t col = 0; col < n; ++col) {
    std::size_t pivot = col;
    for (std::size_t row = col + 1; row < n; ++row) {
      if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) pivot = row;
    }
    std::swap(a[col], a[pivot]);
    std::swap(rhs[col], rhs[pivot]);
    for (std::size_t row = col + 1; row < n; ++row) {
      const double factor = a[row][col] / a[col][col];
      for (std::size_t k = col; k < n; ++k) a[row][k] -= factor * a[col][k];
      rhs[row] -= factor * rhs[col];
    }
  }
  for (std::size_t col = n; col-- > 0;) {
    double sum = rhs[col];
    for (std::size_t k = col + 1; k < n; ++k) sum -= a[col][k] * rhs[k];
    rhs[col] = sum / a[col][col];
  }
  return rhs;
}

}  // namespace

double ElectrostaticCapacitance(const TeeGeometry& geometry) {
  TeeGeometry coarse = geometry;
  coarse.longest = (geometry.feeder_run() + geometry.top_length / 2) / kEstimateSegments;
  const std::vector<Segment> half = HalfSegments(coarse);
  const std::size_t n = half.size();
  if (n > kMostEstimateSegments) return NAN;
  std::vector<std::vector<double>> potentials(n, std::vector<double>(n));
  for (std::size_t i = 0; i < n; ++i) {
    const Point p = MatchPoint(half[i], geometry.radius());
    for (std::size_t j = 0; j < n; ++j) {
      const Segment& s = half[j];
      // The segment and its mirror in the other half, and their images
      // below the ground, of opposite charge.
      const Point mirror_a{-s.a[0], s.a[1], s.a[2]};
      const Point mirror_b{-s.b[0], s.b[1], s.b[2]};
      const Point image_a{s.a[0], s.a[1], -s.a[2]};
      const Point image_b{s.b[0], s.b[1], -s.b[2]};
      const Point mirror_image_a{-s.a[0], s.a[1], -s.a[2]};
      const Point mirror_image_b{-s.b[0], s.b[1], -s.b[2]};
      potentials[i][j] = LinePotential(p, s.a, s.b, s.length) +
                         LinePotential(p, mirror_a, mirror_b, s.length) -
                         LinePotential(p, image_a, image_b, s.length) -
                         LinePotential(p, mirror_image_a, mirror_image_b, s.length);
    }
  }
  const std::vector<double> charges =
      Solve(std::move(potentials), std::vector<double>(n, 4 * kPi * kEpsilon0));
  double total = 0;
  for (const double q : charges) total += q;
  return 2 * total * 1e12;
}

double EstimatedNecReactance(const DesignParameters& design) {
  const TeeGeometry geometry{design.TopLength, design.TopHeight, design.FeederLength,
                             design.WireDiameter, design.FeederSpacing};
  DesignParameters built = design;
  built.FeederLength = geometry.feeder_run();
  DesignResults at_f;
  EvaluateDesign(built, at_f);
  built.Frequency = kStaticFrequency;
  DesignResults at_rest;
  EvaluateDesign(built, at_rest);
  // 159154.9431 is 1000000 / 2 pi: picofarads from ohms at megahertz.
  const double line_capacitance = 159154.9431 / kStaticFrequency / at_rest.BaseReactance;
  return at_f.BaseReactance * line_capacitance / ElectrostaticCapacitance(geometry);
}

}  // namespace varlock
