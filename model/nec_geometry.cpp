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

double Sum(const std::vector<double>& lengths) {
  double total = 0;
  for (double length : lengths) total += length;
  return total;
}

// A geometric run from `first` while shorter than `longest`, then the rest
// of the wire in equal segments no longer than `longest`.
void GradedLengths(double length, double first, double longest, std::vector<double>& graded,
                   std::vector<double>& uniform) {
  graded.clear();
  double s = first;
  while (s < longest && Sum(graded) + s < length) {
    graded.push_back(s);
    s *= kSegmentGrowth;
  }
  const double rest = length - Sum(graded);
  const double count = std::max(1.0, std::ceil(rest / longest - 1e-9));
  uniform.assign(static_cast<std::size_t>(count), rest / count);
}

}  // namespace

std::vector<NecWire> HalfWires(const TeeGeometry& g) {
  const double x0 = g.junction_x();
  std::vector<NecWire> wires;
  std::vector<double> graded;
  std::vector<double> uniform;
  GradedLengths(g.height, x0, g.longest, graded, uniform);
  const double z1 = g.height - Sum(graded);
  wires.push_back({{x0, 0, g.height}, {x0, 0, z1}, graded, true});
  wires.push_back({{x0, 0, z1}, {x0, 0, 0.0}, uniform, false});
  GradedLengths(g.top_length / 2 - x0, x0, g.longest, graded, uniform);
  const double x1 = x0 + Sum(graded);
  wires.push_back({{x0, 0, g.height}, {x1, 0, g.height}, graded, true});
  wires.push_back({{x1, 0, g.height}, {g.top_length / 2, 0, g.height}, uniform, false});
  return wires;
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
