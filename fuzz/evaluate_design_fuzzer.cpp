// EvaluateDesign on arbitrary doubles for the fourteen values: zeros,
// negatives, denormals, huge values, infinities and NaN, with the entry
// limits applied or not, and soil types 1 to 5. No crash and no undefined
// behaviour; a design that leaves a step of the model undefined is marked
// High; the results panel shows every value as a number or a dash, never
// nan or inf; and the evaluation keeps nothing from an earlier design.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "console/scripted_keys.hpp"
#include "fuzz/checks/check.hpp"
#include "fuzz/checks/screen_checks.hpp"
#include "model/evaluate_design.hpp"
#include "results/results_panel.hpp"

namespace varlock::checks {
namespace {

using Limits = std::numeric_limits<double>;

constexpr std::array kSpecialValues{
    0.0,
    -0.0,
    Limits::denorm_min(),
    -Limits::denorm_min(),
    Limits::min(),
    Limits::max(),
    -Limits::max(),
    1e-300,
    1e300,
    1.0,
    -1.0,
    Limits::infinity(),
    -Limits::infinity(),
    Limits::quiet_NaN(),
    Limits::epsilon(),
    1e-12,
};

// The worked design: 31 m of top 10 m high on 10.4 m of feeder, 2 mm wire
// 25 mm apart, 30 radials of 30 m and 2 mm 50 mm deep, a 300 by 200 mm
// former, 137 kHz, 100 W.
constexpr std::array kTypicalValues{31.0, 10.0, 10.4, 2.0,   25.0,  30.0,  30.0,
                                    2.0,  50.0, 3.0,  300.0, 200.0, 137.0, 100.0};

// A value: raw bits, a special value, or a typical one scaled by a power of
// ten and perhaps negated.
double TakeValue(FuzzedDataProvider& data, double typical) {
  switch (data.ConsumeIntegralInRange(0, 3)) {
    case 0:
      return data.ConsumeFloatingPoint<double>();
    case 1: {
      std::uint64_t bits = data.ConsumeIntegral<std::uint64_t>();
      double value;
      std::memcpy(&value, &bits, sizeof value);
      return value;
    }
    case 2:
      return data.PickValueInArray(kSpecialValues);
    default: {
      const int decade = data.ConsumeIntegralInRange(-20, 20);
      const double sign = data.ConsumeBool() ? -1 : 1;
      return sign * typical * std::pow(10.0, decade) * (1 + data.ConsumeProbability<double>());
    }
  }
}

DesignParameters TakeDesign(FuzzedDataProvider& data) {
  DesignParameters design;
  const bool limited = data.ConsumeBool();
  for (std::size_t i = 0; i < kDesignLetters.size(); ++i) {
    const DesignValue& value = kDesignValues[i];
    if (value.field == nullptr) {
      SetSoil(design, data.ConsumeIntegralInRange(1, 5));
      continue;
    }
    // Typed values through the entry rules, or any values at all.
    const double typed = TakeValue(data, kTypicalValues[i]);
    if (limited) {
      SetDesignValue(design, value, typed);
    } else {
      design.*value.field = typed / value.typed_per_held;
    }
  }
  return design;
}

bool NotPositive(double value) {
  return !(value > 0);
}

// The designs that leave a step of the model undefined, worked out here from
// the formulas that the model follows.
bool IsUndefined(const DesignParameters& d, const DesignResults& results) {
  const double radial_log_term =
      std::log(2000 * d.RadialLength / std::sqrt(d.BurialDepth * d.RadialDiameter)) - 1;
  const double t = d.TopLength;
  const double v = d.FeederLength;
  const double potential_sum = (t * std::log(4000 * d.TopHeight / d.WireDiameter) +
                                v * (std::log(4000 * v / d.FeederSpacing) - 1)) +
                               2.3 * t * v / (t + v);
  return NotPositive(d.TopLength) || NotPositive(d.TopHeight) || NotPositive(d.FeederLength) ||
         NotPositive(d.WireDiameter) || NotPositive(d.FeederSpacing) ||
         NotPositive(d.RadialCount) || NotPositive(d.RadialLength) ||
         NotPositive(d.RadialDiameter) || NotPositive(d.BurialDepth) ||
         NotPositive(d.FormerLength) || NotPositive(d.FormerDiameter) || NotPositive(d.Frequency) ||
         !(d.TxPower >= 0) || NotPositive(radial_log_term) || NotPositive(potential_sum) ||
         results.TuningReactance == 0;
}

// Bit for bit, NaNs included; the doubles follow the flag without a gap.
bool SameResults(const DesignResults& a, const DesignResults& b) {
  constexpr std::size_t kFirst = offsetof(DesignResults, AngularFrequency);
  const auto* a_bytes = reinterpret_cast<const unsigned char*>(&a);
  const auto* b_bytes = reinterpret_cast<const unsigned char*>(&b);
  return a.Range == b.Range &&
         std::memcmp(a_bytes + kFirst, b_bytes + kFirst, sizeof a - kFirst) == 0;
}

void Run(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  const DesignParameters design = TakeDesign(data);
  const DesignParameters earlier = TakeDesign(data);

  DesignResults results;
  EvaluateDesign(design, results);
  if (IsUndefined(design, results)) {
    Check(results.Range == RangeFlag::High, "an undefined design is marked High");
  }

  // The same design after another one, into the same record, gives the
  // same results bit for bit.
  DesignResults again;
  EvaluateDesign(earlier, again);
  EvaluateDesign(design, again);
  Check(SameResults(results, again), "an evaluation keeps nothing from an earlier design");

  ScriptedKeys keys;
  Console console(keys);
  DrawResultsLabels(console);
  ShowResults(console, design, results);
  const Screen& screen = console.screen();
  CheckCells(screen);
  CheckNoNonFiniteText(screen);
  CheckResultsPanel(screen, design, results);
  for (const int row : {1, 12, 25}) {
    Check(screen.RowText(row) == std::string(Screen::kColumns, ' '),
          "the results stay inside the results panel");
  }
}

}  // namespace
}  // namespace varlock::checks

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  varlock::checks::Run(data, size);
  return 0;
}
