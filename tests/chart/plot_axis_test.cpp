#include "chart/plot_axis.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace varlock {
namespace {

struct TicksCase {
  const char* what;
  double low;
  double high;
  bool logarithmic;
  std::vector<std::string> labels;
};

void PrintTo(const TicksCase& c, std::ostream* os) {
  *os << c.what;
}

class TicksOfAnAxis : public ::testing::TestWithParam<TicksCase> {};

TEST_P(TicksOfAnAxis, AreFewAndReadInOneStyle) {
  const TicksCase& c = GetParam();
  const Axis axis = MakeAxis(Range{c.low, c.high}, c.logarithmic, false);
  EXPECT_EQ(TickLabels(axis), c.labels);
  for (std::size_t i = 1; i < axis.ticks.size(); ++i) {
    EXPECT_LT(axis.ticks[i - 1], axis.ticks[i]) << "ticks rise, each once";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Axes, TicksOfAnAxis,
    ::testing::Values(
        TicksCase{"decimals", 0, 1, false, {"0", "0.2", "0.4", "0.6", "0.8", "1"}},
        TicksCase{"up to a million: all with a power of ten",
                  0,
                  1e6,
                  false,
                  {"0", "2×10⁵", "4×10⁵", "6×10⁵", "8×10⁵", "10⁶"}},
        TicksCase{"below a thousandth",
                  0,
                  0.0005,
                  false,
                  {"0", "10⁻⁴", "2×10⁻⁴", "3×10⁻⁴", "4×10⁻⁴", "5×10⁻⁴"}},
        TicksCase{"steps finer than the spacing of doubles",
                  1e16,
                  1e16 + 4,
                  false,
                  {"10¹⁶", "1.0000000000000002×10¹⁶", "1.0000000000000004×10¹⁶"}},
        TicksCase{"the whole range of doubles", -1.7e308, 1.7e308, false, {"-10³⁰⁸", "0", "10³⁰⁸"}},
        TicksCase{"six hundred decades",
                  1e-300,
                  1e300,
                  true,
                  {"10⁻³⁰⁰", "10⁻²⁰⁰", "10⁻¹⁰⁰", "1", "10¹⁰⁰", "10²⁰⁰", "10³⁰⁰"}},
        TicksCase{"three decades", 1, 1000, true, {"1", "10", "100", "1000"}},
        TicksCase{"two decades", 0.5, 20, true, {"0.5", "1", "2", "5", "10", "20"}}));

}  // namespace
}  // namespace varlock
