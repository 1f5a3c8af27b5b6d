#include "model/measurement.hpp"

#include <cmath>

#include "model/elementary.hpp"
#include "model/maths/functions.hpp"

namespace varlock {

namespace {

// Norton's attenuation of the surface wave at numerical distance p, for a
// ground of phase angle b (Terman's fit, good to a few per cent).
double SurfaceWaveAttenuation(double p, double b) {
  return (2 + 0.3 * p) / (2 + p + 0.6 * p * p) -
         std::sqrt(p / 2) * maths::exp(-5 * p / 8) * maths::sin(b);
}

// 1 dB off the field.
constexpr double kAttenuationLimit = 0.891251;

}  // namespace

double CurrentResistanceError() {
  return maths::hypot(2 * kCurrentReadingError, kPowerReadingError);
}

double EmrpFromFieldStrength(double microvolts_per_metre, double kilometres) {
  const double root_kilowatts = microvolts_per_metre / 1000 * kilometres / 300;
  return 1000 * root_kilowatts * root_kilowatts;
}

double FieldStrengthDistanceLimit(const DesignParameters& design, double kilohertz) {
  const double megahertz = kilohertz / 1000;
  const double wavelength_km = 0.3 / megahertz;
  // The ground's conduction against its displacement current, x = sigma /
  // (omega epsilon_0), and its phase angle.
  const double x = 1.8e4 / design.SoilResistivity / megahertz;
  const double b = maths::atan((design.SoilPermittivity + 1) / x);
  double low = 0;
  double high = 10;
  for (int i = 0; i < 60; ++i) {
    const double p = (low + high) / 2;
    (SurfaceWaveAttenuation(p, b) > kAttenuationLimit ? low : high) = p;
  }
  return low * x * wavelength_km / (kPi * maths::cos(b));
}

}  // namespace varlock
