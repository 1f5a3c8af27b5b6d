// EvaluateDesign, design by design and over the spread of designs: the time
// from fourteen values to the results, as a change at the prompt
// pays it.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

#include "model/design_parameters.hpp"
#include "model/design_results.hpp"
#include "model/evaluate_design.hpp"

namespace varlock::bench {
namespace {

struct NamedDesign {
  const char* name;
  DesignParameters design;
};

DesignParameters Design(double top_length, double top_height, double feeder_length,
                        double feeder_spacing, double radial_count, double radial_length, int soil,
                        double former_length, double former_diameter, double frequency_khz,
                        double power) {
  DesignParameters d;
  d.TopLength = top_length;
  d.TopHeight = top_height;
  d.FeederLength = feeder_length;
  d.WireDiameter = 2;
  d.FeederSpacing = feeder_spacing;
  d.RadialCount = radial_count;
  d.RadialLength = radial_length;
  d.RadialDiameter = 2;
  d.BurialDepth = 50;
  SetSoil(d, soil);
  d.FormerLength = former_length;
  d.FormerDiameter = former_diameter;
  d.Frequency = frequency_khz / 1000;
  d.TxPower = power;
  return d;
}

const std::vector<NamedDesign>& Designs() {
  static const std::vector<NamedDesign> designs = {
      {"worked_137kHz", Design(31, 10, 10.4, 25, 30, 30, 3, 300, 200, 137, 100)},
      {"second_136kHz", Design(40, 12, 12, 100, 20, 20, 3, 300, 150, 136, 100)},
      {"vlf_9kHz", Design(200, 60, 60, 300, 120, 100, 2, 1000, 400, 9, 1000)},
      {"near_resonance_2050kHz", Design(40, 12, 12, 100, 20, 20, 3, 300, 150, 2050, 100)},
      {"beyond_resonance_3000kHz", Design(40, 12, 12, 100, 20, 20, 3, 300, 150, 3000, 100)},
  };
  return designs;
}

void Evaluate(const DesignParameters& design, DesignResults& results) {
  EvaluateDesign(design, results);
  benchmark::DoNotOptimize(results);
  benchmark::ClobberMemory();
}

void BM_EvaluateDesign(benchmark::State& state, const DesignParameters& design) {
  DesignResults results;
  for (auto _ : state) Evaluate(design, results);
}

// One design per iteration, each in turn: the time of one evaluation,
// averaged over the spread.
void BM_EvaluateDesignSpread(benchmark::State& state) {
  const std::vector<NamedDesign>& designs = Designs();
  DesignResults results;
  std::size_t next = 0;
  for (auto _ : state) {
    Evaluate(designs[next].design, results);
    next = next + 1 == designs.size() ? 0 : next + 1;
  }
}

void RegisterAll() {
  const auto configure = [](benchmark::internal::Benchmark* b) {
    b->Repetitions(15)->ReportAggregatesOnly(true)->MinTime(0.05);
  };
  configure(benchmark::RegisterBenchmark("EvaluateDesign/spread", BM_EvaluateDesignSpread));
  for (const NamedDesign& d : Designs()) {
    const std::string name = std::string("EvaluateDesign/") + d.name;
    configure(benchmark::RegisterBenchmark(name.c_str(), BM_EvaluateDesign, d.design));
  }
}

}  // namespace
}  // namespace varlock::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  varlock::bench::RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
