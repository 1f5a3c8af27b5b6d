#include "model/calibration.hpp"

#include <algorithm>
#include <cmath>

#include "model/evaluate_design.hpp"
#include "model/maths/functions.hpp"

namespace varlock {

namespace {

// A reading's ground loss before readings at one frequency are combined.
struct Reading {
  std::size_t given;  // place in the order given
  double frequency;   // kilohertz
  double ground;      // ohms, measured
  double ratio;
  double error;
};

DesignResults AtFrequency(const DesignParameters& station, double kilohertz) {
  DesignParameters design = station;
  design.Frequency = kilohertz / 1000;
  DesignResults results;
  EvaluateDesign(design, results);
  return results;
}

// Readings at one frequency as one: their log ratios weighted by their
// errors, at the weighted mean of their log frequencies.
GroundReading Combined(std::span<const Reading> readings) {
  double weights = 0;
  double log_ratio = 0;
  double log_frequency = 0;
  for (const Reading& r : readings) {
    const double w = 1 / (r.error * r.error);
    weights += w;
    log_ratio += w * maths::log(r.ratio);
    log_frequency += w * maths::log(r.frequency);
  }
  return {maths::exp(log_frequency / weights), maths::exp(log_ratio / weights),
          1 / std::sqrt(weights)};
}

// The exponent fitted to readings at two or more frequencies by weighted
// least squares on the logarithms, combined with the stations' exponent,
// each weighted by the inverse of its variance.
void FitExponent(Calibration& calibration) {
  const std::vector<GroundReading>& ground = calibration.ground;
  if (ground.size() < 2) return;
  double weights = 0;
  double mean_x = 0;
  double mean_y = 0;
  for (const GroundReading& g : ground) {
    const double w = 1 / (g.error * g.error);
    weights += w;
    mean_x += w * maths::log(g.frequency);
    mean_y += w * maths::log(g.ratio);
  }
  mean_x /= weights;
  mean_y /= weights;
  double sxx = 0;
  double sxy = 0;
  for (const GroundReading& g : ground) {
    const double w = 1 / (g.error * g.error);
    const double dx = maths::log(g.frequency) - mean_x;
    sxx += w * dx * dx;
    sxy += w * dx * (maths::log(g.ratio) - mean_y);
  }
  const double prior = 1 / (kGroundLossExponentSpread * kGroundLossExponentSpread);
  const double precision = prior + sxx;
  calibration.exponent = (prior * kGroundLossExponent - sxy) / precision;
  calibration.exponent_spread = 1 / std::sqrt(precision);
  calibration.exponent_fitted = true;
}

}  // namespace

StationResistances ResistancesOf(const DesignResults& results) {
  return {results.RadiationResistance, results.AntennaWireResistance, results.CoilResistance,
          results.RadialSystemResistance + results.OtherGroundLossResistance};
}

CalibrationRefusal Calibrate(const DesignParameters& station, std::span<const Measurement> readings,
                             Calibration& calibration) {
  calibration = {};
  calibration.readings.assign(readings.begin(), readings.end());
  std::vector<Reading> losses;
  for (std::size_t i = 0; i < readings.size(); ++i) {
    const Measurement& m = readings[i];
    const StationResistances r = ResistancesOf(AtFrequency(station, m.frequency));
    double measured = 0;  // ohms, what the reading puts at the foot
    double beside = 0;    // ohms of the antenna (and coil) beside the ground
    double error = 0;     // of `measured`, relative
    if (m.kind == MeasurementKind::Resistance) {
      measured = m.resistance;
      beside = r.radiation + r.wire;
      error = kResistanceReadingError;
    } else {
      const double power = m.power > 0 ? m.power : station.TxPower;
      measured = power / (m.current * m.current);
      beside = r.radiation + r.wire + r.coil;
      error = CurrentResistanceError();
    }
    const double ground = measured - beside;
    if (!(ground > 0)) return {CalibrationFault::BelowAntenna, i, 0, beside, measured};
    losses.push_back({i, m.frequency, ground, ground / r.ground, error * measured / ground});

    if (m.kind == MeasurementKind::FieldStrength) {
      const double emrp = EmrpFromFieldStrength(m.field_strength, m.distance);
      const double upper_bound = m.current * m.current * r.radiation;
      calibration.field.push_back({m.frequency, emrp, 10 * maths::log10(upper_bound / emrp),
                                   m.distance, FieldStrengthDistanceLimit(station, m.frequency)});
    }
  }

  std::stable_sort(losses.begin(), losses.end(),
                   [](const Reading& a, const Reading& b) { return a.frequency < b.frequency; });
  for (std::size_t first = 0; first < losses.size();) {
    std::size_t end = first + 1;
    while (end < losses.size() &&
           losses[end].frequency < losses[first].frequency * kSameFrequency) {
      ++end;
    }
    for (std::size_t a = first; a < end; ++a) {
      for (std::size_t b = a + 1; b < end; ++b) {
        const Reading& x = losses[a];
        const Reading& y = losses[b];
        if (std::fabs(maths::log(x.ratio / y.ratio)) > 2 * maths::hypot(x.error, y.error)) {
          const bool x_first = x.given < y.given;
          const Reading& earlier = x_first ? x : y;
          const Reading& later = x_first ? y : x;
          return {CalibrationFault::Disagree, later.given, earlier.given, later.ground,
                  earlier.ground};
        }
      }
    }
    calibration.ground.push_back(
        Combined(std::span<const Reading>(losses).subspan(first, end - first)));
    first = end;
  }
  FitExponent(calibration);

  if (!calibration.field.empty()) {
    double sum = 0;
    for (const FieldReading& f : calibration.field) sum += f.screening_db;
    calibration.screening_db = sum / static_cast<double>(calibration.field.size());
  }
  return {};
}

GroundRatio GroundRatioAt(const Calibration& calibration, double kilohertz) {
  const std::vector<GroundReading>& ground = calibration.ground;
  const double x = maths::log(kilohertz);
  // The segment of readings around the frequency, or the reading beyond
  // which it lies.
  std::size_t upper = 0;
  while (upper < ground.size() && ground[upper].frequency < kilohertz) ++upper;
  GroundRatio at{};
  if (upper == 0 || upper == ground.size()) {
    const GroundReading& end = ground[upper == 0 ? 0 : ground.size() - 1];
    at.exponent = calibration.exponent;
    at.ratio = end.ratio * maths::pow(kilohertz / end.frequency, -at.exponent);
  } else {
    const GroundReading& low = ground[upper - 1];
    const GroundReading& high = ground[upper];
    at.exponent = -maths::log(high.ratio / low.ratio) / maths::log(high.frequency / low.frequency);
    at.ratio = low.ratio * maths::pow(kilohertz / low.frequency, -at.exponent);
  }
  const GroundReading* nearest = &ground.front();
  for (const GroundReading& g : ground) {
    if (std::fabs(maths::log(g.frequency) - x) < std::fabs(maths::log(nearest->frequency) - x)) {
      nearest = &g;
    }
  }
  at.error = maths::hypot(nearest->error,
                          calibration.exponent_spread * maths::log(kilohertz / nearest->frequency));
  return at;
}

CalibratedFigures Calibrated(const Calibration& calibration, const DesignParameters& design,
                             const DesignResults& results) {
  const double kilohertz = design.Frequency * 1000;
  const StationResistances r = ResistancesOf(results);
  const GroundRatio at = GroundRatioAt(calibration, kilohertz);
  CalibratedFigures c;
  c.ground_loss = at.ratio * r.ground;
  c.loss_without_coil = r.radiation + r.wire + c.ground_loss;
  c.total_resistance = c.loss_without_coil + r.coil;
  c.antenna_current = std::sqrt(design.TxPower / c.total_resistance);
  const double screening = maths::pow(10, -calibration.screening_db / 10);
  c.efficiency = r.radiation * screening / c.total_resistance;
  c.power_radiated = c.efficiency * design.TxPower;
  for (std::size_t i = 0; i < c.radiated.size(); ++i) {
    c.radiated[i] = kRadiatedFigures[i].per_radiated_watt * c.power_radiated;
  }
  c.exponent = at.exponent;
  c.uncertainty_percent = 100 * at.error * c.ground_loss / c.total_resistance;
  if (!calibration.field.empty()) {
    c.screening_db = calibration.screening_db;
    const FieldReading* nearest = &calibration.field.front();
    for (const FieldReading& f : calibration.field) {
      if (std::fabs(maths::log(f.frequency / kilohertz)) <
          std::fabs(maths::log(nearest->frequency / kilohertz))) {
        nearest = &f;
      }
    }
    c.emrp_measured = nearest->emrp;
  }
  return c;
}

double TransmitterPowerAtLimit(const CalibratedFigures& calibrated, const RadiatedFigure& figure,
                               double limit) {
  return limit / (figure.per_radiated_watt * calibrated.efficiency);
}

}  // namespace varlock
