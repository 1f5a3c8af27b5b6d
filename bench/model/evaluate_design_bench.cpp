// EvaluateDesign against its floor: the same calls of log, exp, sqrt, atan,
// sin and cos on the same arguments, and nothing else. The ratio of the two
// medians is what the evaluation costs beyond its mathematical functions.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/model/math_trace.hpp"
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

const std::vector<MathTrace>& Traces() {
  static const std::vector<MathTrace> traces = [] {
    std::vector<MathTrace> all;
    for (const NamedDesign& d : Designs()) all.push_back(TraceEvaluation(d.design));
    return all;
  }();
  return traces;
}

void Evaluate(const DesignParameters& design, DesignResults& results) {
  EvaluateDesign(design, results);
  benchmark::DoNotOptimize(results);
  benchmark::ClobberMemory();
}

void Replay(const MathTrace& trace) {
  for (double x : trace.log) benchmark::DoNotOptimize(std::log(x));
  for (double x : trace.exp) benchmark::DoNotOptimize(std::exp(x));
  for (double x : trace.sqrt) benchmark::DoNotOptimize(std::sqrt(x));
  for (double x : trace.atan) benchmark::DoNotOptimize(std::atan(x));
  for (double x : trace.sin_cos) {
    // Taken together, as the model takes them, the two become one sincos.
    const double sine = std::sin(x);
    const double cosine = std::cos(x);
    benchmark::DoNotOptimize(sine);
    benchmark::DoNotOptimize(cosine);
  }
  for (double x : trace.sin) benchmark::DoNotOptimize(std::sin(x));
  for (double x : trace.cos) benchmark::DoNotOptimize(std::cos(x));
}

void BM_EvaluateDesign(benchmark::State& state) {
  const DesignParameters& design = Designs()[static_cast<std::size_t>(state.range(0))].design;
  DesignResults results;
  for (auto _ : state) Evaluate(design, results);
}

void BM_Floor(benchmark::State& state) {
  const MathTrace& trace = Traces()[static_cast<std::size_t>(state.range(0))];
  for (auto _ : state) Replay(trace);
}

void BM_EvaluateDesignSpread(benchmark::State& state) {
  DesignResults results;
  for (auto _ : state) {
    for (const NamedDesign& d : Designs()) Evaluate(d.design, results);
  }
}

void BM_FloorSpread(benchmark::State& state) {
  for (auto _ : state) {
    for (const MathTrace& trace : Traces()) Replay(trace);
  }
}

constexpr int kRepetitions = 15;

void RegisterAll() {
  const auto configure = [](benchmark::internal::Benchmark* b) {
    b->Repetitions(kRepetitions)->ReportAggregatesOnly(true)->MinTime(0.05);
  };
  configure(benchmark::RegisterBenchmark("EvaluateDesign/spread", BM_EvaluateDesignSpread));
  configure(benchmark::RegisterBenchmark("Floor/spread", BM_FloorSpread));
  for (std::size_t i = 0; i < Designs().size(); ++i) {
    const std::string name = Designs()[i].name;
    configure(benchmark::RegisterBenchmark(("EvaluateDesign/" + name).c_str(), BM_EvaluateDesign)
                  ->Arg(static_cast<int>(i)));
    configure(benchmark::RegisterBenchmark(("Floor/" + name).c_str(), BM_Floor)
                  ->Arg(static_cast<int>(i)));
  }
}

// Collects the median of every benchmark, then prints each evaluation's
// ratio to its floor.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() const {
    std::printf("\nEvaluateDesign over its floor, ratio of medians:\n");
    for (const auto& [name, time] : medians_) {
      const std::string prefix = "EvaluateDesign/";
      if (name.rfind(prefix, 0) != 0) continue;
      const auto floor = medians_.find("Floor/" + name.substr(prefix.size()));
      if (floor == medians_.end()) continue;
      std::printf("  %-28s %.3f\n", name.substr(prefix.size()).c_str(), time / floor->second);
    }
  }

 private:
  std::map<std::string, double> medians_;
};

}  // namespace
}  // namespace varlock::bench

int main(int argc, char** argv) {
  // Repetitions of evaluation and floor are interleaved, so that a noisy
  // machine disturbs both alike.
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  varlock::bench::RegisterAll();
  varlock::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
