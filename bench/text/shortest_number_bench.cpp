// AppendShortest over a spread of values like those a sweep's rows hold:
// figures from micro to mega, whole numbers, and typed values of one or two
// decimals. Each iteration writes every value of the spread once.
#include <benchmark/benchmark.h>
#include <fmt/compile.h>
#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "text/shortest_number.hpp"

namespace varlock::bench {
namespace {

constexpr int kSpread = 1000;

const std::vector<double>& Spread() {
  static const std::vector<double> values = [] {
    std::vector<double> spread;
    std::uint64_t state = 0x9E3779B97F4A7C15u;  // a fixed sequence, the same every run
    const auto next = [&state] {
      state = state * 6364136223846793005u + 1442695040888963407u;
      return static_cast<double>(state >> 11) / 9007199254740992.0;  // [0, 1)
    };
    for (int i = 0; i < kSpread; ++i) {
      switch (i % 4) {
        case 0:  // a computed figure, 1e-6 to 1e7
        case 1:
          spread.push_back(std::pow(10.0, -6 + 13 * next()));
          break;
        case 2:  // a whole number
          spread.push_back(std::floor(1 + 1e4 * next()));
          break;
        default:  // a typed value with one or two decimals
          spread.push_back(std::round(1e4 * next()) / (i % 8 == 3 ? 10 : 100));
          break;
      }
    }
    return spread;
  }();
  return values;
}

void BM_AppendShortest(benchmark::State& state) {
  const std::vector<double>& values = Spread();
  std::string out;
  for (auto _ : state) {
    out.clear();
    for (const double value : values) AppendShortest(out, value);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSpread);
}
BENCHMARK(BM_AppendShortest)
    ->Name("AppendShortest/spread")
    ->MinTime(0.05)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

// {fmt}'s own shortest text of the same values, which AppendShortest starts
// from: the floor it is measured against.
void BM_FmtShortest(benchmark::State& state) {
  const std::vector<double>& values = Spread();
  std::string out;
  for (auto _ : state) {
    out.clear();
    for (const double value : values)
      fmt::format_to(std::back_inserter(out), FMT_COMPILE("{}"), value);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSpread);
}
BENCHMARK(BM_FmtShortest)
    ->Name("FmtShortest/spread")
    ->MinTime(0.05)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace varlock::bench

BENCHMARK_MAIN();
