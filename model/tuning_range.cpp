#include "model/tuning_range.hpp"

#include "model/elementary.hpp"

namespace varlock {

namespace {

// The coil's inductance, microhenries, that tunes out `base_reactance`
// beside the radials' reactance, in parallel with its own self-capacitance,
// as the design's coil does.
double TuningInductance(const DesignParameters& design, const DesignResults& results,
                        double base_reactance) {
  const double self_capacitance_reactance =
      1000000 / results.CoilSelfCapacitance / 2 / kPi / design.Frequency;
  const double antenna_reactance = base_reactance + results.RadialSystemReactance;
  const double tuning_reactance = antenna_reactance * self_capacitance_reactance /
                                  (antenna_reactance + self_capacitance_reactance);
  return tuning_reactance / results.AngularFrequency;
}

}  // namespace

TuningRange EvaluateTuningRange(const DesignParameters& design, const DesignResults& results) {
  // Least reactance: the model at its most wrong and the most capacitance.
  const double least =
      results.BaseReactance * kLeastReactanceOfModels / (1 + kWeatherCapacitanceChange);
  const double most = results.BaseReactance / (1 - kWeatherCapacitanceChange);
  return {TuningInductance(design, results, least), TuningInductance(design, results, most)};
}

}  // namespace varlock
