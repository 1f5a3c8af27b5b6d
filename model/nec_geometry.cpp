#include "model/nec_geometry.hpp"

#include <cmath>
#include <complex>

#include "model/elementary.hpp"

namespace varlock {

namespace {

// Radius over skin depth up to which the power series of the Bessel
// functions keeps its precision; beyond, their asymptotic series is exact
// to far more digits than a wire's resistance needs.
constexpr double kLargestSeriesArgument = 30;

// How one wire is cut: a geometric run from `first` while shorter than
// `longest`, then the rest of the wire in equal segments no longer than
// `longest` (a count that may be beyond any memory).
struct Cut {
  double first = 0;
  std::size_t graded = 0;
  double graded_length = 0;
  double uniform = 1;
};

Cut CutWire(double length, double first, double longest) {
  Cut cut;
  cut.first = first;
  double s = first;
  while (s < longest && cut.graded_length + s < length) {
    cut.graded_length += s;
    ++cut.graded;
    s *= kSegmentGrowth;
  }
  const double rest = length - cut.graded_length;
  cut.uniform = std::max(1.0, std::ceil(rest / longest - 1e-9));
  return cut;
}

std::vector<double> GradedLengths(const Cut& cut) {
  std::vector<double> lengths;
  double s = cut.first;
  for (std::size_t i = 0; i < cut.graded; ++i, s *= kSegmentGrowth) lengths.push_back(s);
  return lengths;
}

Point Along(const Point& start, const Point& end, double length, double distance) {
  Point p{};
  for (std::size_t i = 0; i < p.size(); ++i)
    p[i] = start[i] + (end[i] - start[i]) / length * distance;
  return p;
}

// The graded part and the uniform part of one straight wire.
void AddWire(const Point& start, const Point& end, double length, const Cut& cut,
             std::vector<NecWire>& wires) {
  const Point middle = Along(start, end, length, cut.graded_length);
  wires.push_back({start, middle, GradedLengths(cut), true});
  const double rest = length - cut.graded_length;
  wires.push_back({middle, end,
                   std::vector<double>(static_cast<std::size_t>(cut.uniform), rest / cut.uniform),
                   false});
}

double FeederOffset(const TeeGeometry& g) {
  return std::sqrt(g.feeder_run() * g.feeder_run() - g.height * g.height);
}

}  // namespace

std::vector<NecWire> HalfWires(const TeeGeometry& g) {
  const double x0 = g.junction_x();
  std::vector<NecWire> wires;
  const Point junction{x0, 0, g.height};
  AddWire(junction, {x0, FeederOffset(g), 0.0}, g.feeder_run(),
          CutWire(g.feeder_run(), x0, g.longest), wires);
  const double top = g.top_length / 2 - x0;
  AddWire(junction, {g.top_length / 2, 0, g.height}, top, CutWire(top, x0, g.longest), wires);
  return wires;
}

double SegmentCount(const TeeGeometry& g) {
  const double x0 = g.junction_x();
  const Cut feeder = CutWire(g.feeder_run(), x0, g.longest);
  const Cut top = CutWire(g.top_length / 2 - x0, x0, g.longest);
  return 2 * (static_cast<double>(feeder.graded + top.graded) + feeder.uniform + top.uniform);
}

double SkinResistancePerMetre(double frequency_hz, double radius_m) {
  using Complex = std::complex<double>;
  const double mu0 = 4e-7 * kPi;
  const double sigma = 1 / kCopperResistivity;
  const double depth = 1 / std::sqrt(kPi * frequency_hz * mu0 * sigma);
  const Complex z = Complex(1, 1) * radius_m / depth;
  Complex ratio;  // I0(z) / I1(z)
  if (radius_m / depth <= kLargestSeriesArgument) {
    const Complex q = z * z / 4.0;
    // Power series of I0 and I1.
    Complex term0 = 1;
    Complex term1 = 1;
    Complex sum0 = 0;
    Complex sum1 = 0;
    for (int k = 0; k < 400; ++k) {
      sum0 += term0;
      sum1 += term1;
      term0 *= q / static_cast<double>((k + 1) * (k + 1));
      term1 *= q / static_cast<double>((k + 1) * (k + 2));
      if (std::abs(term0) < 1e-17 * std::abs(sum0) && std::abs(term1) < 1e-17 * std::abs(sum1)) {
        break;
      }
    }
    ratio = sum0 / (z / 2.0 * sum1);
  } else {
    // The asymptotic series of I0 and I1 in 1 / z, whose common factor
    // e^z / sqrt(2 pi z) cancels in the ratio.
    Complex sum0 = 0;
    Complex sum1 = 0;
    Complex term0 = 1;
    Complex term1 = 1;
    for (int k = 1; k <= 8; ++k) {
      sum0 += term0;
      sum1 += term1;
      const double odd = 2.0 * k - 1;
      term0 *= -(0 - odd * odd) / (8.0 * k) / z;
      term1 *= -(4 - odd * odd) / (8.0 * k) / z;
    }
    ratio = sum0 / sum1;
  }
  const Complex impedance = Complex(1, 1) / depth / (2 * kPi * radius_m * sigma) * ratio;
  return impedance.real();
}
}  // namespace varlock
