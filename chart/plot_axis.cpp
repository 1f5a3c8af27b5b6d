#include "chart/plot_axis.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "model/maths/functions.hpp"
#include "text/number_grammar.hpp"
#include "text/shortest_number.hpp"

namespace varlock {

namespace {

constexpr int kTickTarget = 6;
constexpr double kSharedAxisRatio = 100;
constexpr double kSlack = 1e-9;  // of a step: rounding that still counts as on a tick
// Plain decimals between these magnitudes; beyond, a power of ten.
constexpr double kLargestPlain = 1e6;
constexpr double kSmallestPlain = 1e-3;

constexpr std::array<std::string_view, 10> kSuperscripts{"⁰", "¹", "²", "³", "⁴",
                                                         "⁵", "⁶", "⁷", "⁸", "⁹"};

// 1, 2 or 5 times a power of ten, at least `rough`.
double NiceStep(double rough) {
  const double decade = maths::pow(10.0, std::floor(maths::log10(rough)));
  for (double multiple : {1.0, 2.0, 5.0}) {
    if (multiple * decade >= rough * (1 - kSlack)) return multiple * decade;
  }
  return 10 * decade;
}

// Significant digits that keep ticks `step` apart at `magnitude` distinct.
int DigitsFor(double magnitude, double step) {
  if (!(magnitude > 0)) return 12;
  const double digits = std::floor(maths::log10(magnitude)) - std::floor(maths::log10(step)) + 2;
  return static_cast<int>(std::clamp(digits, 12.0, 17.0));
}

// Exactly the double nearest 10^decade.
double PowerOfTen(int decade) {
  return ParseNumber("1e" + std::to_string(decade)).value;
}

void LinearTicks(Axis& axis, bool widen) {
  // Each divided first, since high - low may overflow.
  const double step = NiceStep(axis.high / kTickTarget - axis.low / kTickTarget);
  if (!(step > 0) || !std::isfinite(step)) return;
  const int digits = DigitsFor(std::max(std::fabs(axis.low), std::fabs(axis.high)), step);
  if (widen) {
    const double low = RoundedToSignificant(std::floor(axis.low / step + kSlack) * step, digits);
    const double high = RoundedToSignificant(std::ceil(axis.high / step - kSlack) * step, digits);
    if (std::isfinite(low) && std::isfinite(high)) {
      axis.low = low;
      axis.high = high;
    }
  }
  // Counted, not stepped to the end: where a step is below the spacing of
  // doubles at these values, adding it changes nothing.
  const double first = std::ceil(axis.low / step - kSlack);
  const double count = std::floor(axis.high / step + kSlack) - first + 1;
  for (int i = 0; i < std::min(count, 2.0 * kTickTarget + 2); ++i) {
    // In whole steps while they count exactly; beyond, from the first tick.
    const double k = first + i;
    const double at = k - first == i ? k * step : first * step + i * step;
    const double tick = RoundedToSignificant(at, digits);
    if (!std::isfinite(tick) || (!axis.ticks.empty() && tick <= axis.ticks.back())) continue;
    axis.ticks.push_back(tick);
  }
}

void LogarithmicTicks(Axis& axis, bool widen) {
  if (widen) {
    const double low = PowerOfTen(static_cast<int>(std::floor(maths::log10(axis.low) + kSlack)));
    const double high = PowerOfTen(static_cast<int>(std::ceil(maths::log10(axis.high) - kSlack)));
    if (low > 0 && std::isfinite(high)) {
      axis.low = low;
      axis.high = high;
    }
  }
  const int first = static_cast<int>(std::floor(maths::log10(axis.low)));
  const int last = static_cast<int>(std::ceil(maths::log10(axis.high)));
  // Over many decades a tick every so many of them; over few, 1, 2 and 5.
  const int every = std::max(1, static_cast<int>(NiceStep((last - first) / double{kTickTarget})));
  for (const std::vector<double>& multiples :
       {std::vector<double>{1}, std::vector<double>{1, 2, 5}}) {
    axis.ticks.clear();
    const int step = multiples.size() == 1 ? every : 1;
    for (int decade = first - (first % step + step) % step; decade <= last; decade += step) {
      for (double multiple : multiples) {
        const double tick = multiple * PowerOfTen(decade);
        if (tick >= axis.low * (1 - kSlack) && tick <= axis.high * (1 + kSlack)) {
          axis.ticks.push_back(tick);
        }
      }
    }
    if (axis.ticks.size() >= 3) return;
  }
  // Less than a decade: steps of the linear kind, spaced logarithmically.
  axis.ticks.clear();
  LinearTicks(axis, false);
}

std::string Superscript(int number) {
  std::string text = number < 0 ? "⁻" : "";
  for (char digit : std::to_string(std::abs(number))) {
    text += kSuperscripts[static_cast<std::size_t>(digit - '0')];
  }
  return text;
}

// "2×10⁶", "10⁻³", "1.5": the shortest digits of `value` before a power of ten.
std::string WithPowerOfTen(double value) {
  if (value == 0) return "0";
  const std::string written = ShortestExponentText(value);
  const std::string_view text(written);
  const std::size_t e = text.find('e');
  const std::string_view mantissa = text.substr(0, e);
  int exponent = 0;
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);
  if (exponent == 0) return std::string(mantissa);
  std::string power = "10" + Superscript(exponent);
  if (mantissa == "1") return power;
  if (mantissa == "-1") return "-" + power;
  return std::string(mantissa) + "×" + power;
}

std::string Plain(double value) {
  return ShortestFixedText(value + 0.0);
}

}  // namespace

void Range::Take(double value) {
  if (!std::isfinite(value)) return;
  low = std::min(low, value);
  high = std::max(high, value);
}

bool Range::SpansDecades() const {
  return low > 0 && high / low > kSharedAxisRatio;
}

double Axis::Fraction(double value) const {
  if (logarithmic) {
    return (maths::log10(value) - maths::log10(low)) / (maths::log10(high) - maths::log10(low));
  }
  // Halved, since the differences of far-apart values may overflow.
  return (value / 2 - low / 2) / (high / 2 - low / 2);
}

Axis MakeAxis(Range range, bool logarithmic, bool widen) {
  Axis axis;
  axis.logarithmic = logarithmic;
  if (range.empty()) {
    range = logarithmic ? Range{1, 10} : Range{0, 1};
  } else if (range.low == range.high) {
    const double spread = range.low == 0 ? 1 : std::fabs(range.low) / 10;
    range = logarithmic ? Range{range.low / 2, range.high * 2}
                        : Range{range.low - spread, range.high + spread};
  }
  axis.low = range.low;
  axis.high = range.high;
  if (logarithmic) {
    LogarithmicTicks(axis, widen);
  } else {
    LinearTicks(axis, widen);
  }
  return axis;
}

std::vector<std::string> TickLabels(const Axis& axis) {
  const bool powers = std::any_of(axis.ticks.begin(), axis.ticks.end(), [](double tick) {
    return tick != 0 && (std::fabs(tick) >= kLargestPlain || std::fabs(tick) < kSmallestPlain);
  });
  std::vector<std::string> labels;
  for (double tick : axis.ticks) labels.push_back(powers ? WithPowerOfTen(tick) : Plain(tick));
  return labels;
}

}  // namespace varlock
