#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "model/maths/functions.hpp"

namespace varlock {
namespace {

// A double's bits as an integer that counts up with its value.
std::int64_t Ordered(double x) {
  std::int64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  return bits >= 0 ? bits : std::numeric_limits<std::int64_t>::min() - bits;
}

std::int64_t UnitsApart(double a, double b) {
  const std::int64_t d = Ordered(a) - Ordered(b);
  return d < 0 ? -d : d;
}

struct OneArgument {
  const char* name;
  double (*ours)(double);
  double (*library)(double);
  double low, high;  // the arguments tried, spread geometrically or evenly
  bool geometric;
};

double LibrarySin(double x) {
  return std::sin(x);
}
double LibraryCos(double x) {
  return std::cos(x);
}
double LibraryAtan(double x) {
  return std::atan(x);
}
double LibraryExp(double x) {
  return std::exp(x);
}
double LibraryLog(double x) {
  return std::log(x);
}
double LibraryLog10(double x) {
  return std::log10(x);
}

// Both are within one unit in the last place of the true value, so never
// more than two apart; a wrong table or a function under the wrong name is
// far more.
TEST(MathsFunctions, AgreeWithTheCLibraryToTwoUnitsInTheLastPlace) {
  const OneArgument cases[] = {
      {"sin", maths::sin, LibrarySin, -100, 100, false},
      {"sin", maths::sin, LibrarySin, 1e-10, 1e6, true},
      {"cos", maths::cos, LibraryCos, -100, 100, false},
      {"cos", maths::cos, LibraryCos, 1e-10, 1e6, true},
      {"atan", maths::atan, LibraryAtan, -50, 50, false},
      {"atan", maths::atan, LibraryAtan, 1e-12, 1e12, true},
      {"exp", maths::exp, LibraryExp, -700, 700, false},
      {"log", maths::log, LibraryLog, 1e-300, 1e300, true},
      {"log10", maths::log10, LibraryLog10, 1e-300, 1e300, true},
  };
  constexpr int kSteps = 20000;
  for (const OneArgument& c : cases) {
    for (int i = 0; i <= kSteps; ++i) {
      const double t = static_cast<double>(i) / kSteps;
      const double x =
          c.geometric ? c.low * std::pow(c.high / c.low, t) : c.low + (c.high - c.low) * t;
      ASSERT_LE(UnitsApart(c.ours(x), c.library(x)), 2) << c.name << "(" << x << ")";
    }
  }
}

TEST(MathsFunctions, PowAndHypotAgreeWithTheCLibrary) {
  for (double x = 0.01; x < 1e4; x *= 1.37) {
    for (double y = -30; y <= 30; y += 0.73) {
      ASSERT_LE(UnitsApart(maths::pow(x, y), std::pow(x, y)), 2) << x << "^" << y;
      ASSERT_LE(UnitsApart(maths::hypot(x, y), std::hypot(x, y)), 1) << x << ", " << y;
    }
  }
}

struct Exact {
  const char* what;
  double value, expected;
};

TEST(MathsFunctions, ExactWhereTheValueIsExact) {
  const double inf = std::numeric_limits<double>::infinity();
  const Exact cases[] = {
      {"sin(0)", maths::sin(0), 0},
      {"cos(0)", maths::cos(0), 1},
      {"exp(0)", maths::exp(0), 1},
      {"log(1)", maths::log(1), 0},
      {"log10(1000)", maths::log10(1000), 3},
      {"pow(2, 10)", maths::pow(2, 10), 1024},
      {"pow(10, -2) as 10^-2 rounds", maths::pow(10, -2), 0.01},
      {"atan(inf)", maths::atan(inf), 2 * std::atan(1.0)},
      {"hypot(3, 4)", maths::hypot(3, 4), 5},
      {"hypot(3, 4, 12)", maths::hypot(3, 4, 12), 13},
      {"hypot(-3, 4, -12)", maths::hypot(-3, 4, -12), 13},
      {"hypot(0, 0, 0)", maths::hypot(0, 0, 0), 0},
      {"hypot(inf, NaN, 1)", maths::hypot(inf, std::nan(""), 1), inf},
      {"hypot(NaN, inf, 1)", maths::hypot(std::nan(""), inf, 1), inf},
      {"exp(1000)", maths::exp(1000), inf},
      {"log(0)", maths::log(0), -inf},
  };
  for (const Exact& c : cases) EXPECT_EQ(c.value, c.expected) << c.what;
  EXPECT_TRUE(std::isnan(maths::hypot(std::nan(""), 1, 2)));
  EXPECT_TRUE(std::isnan(maths::log(-1)));
}

// Three lengths near the ends of the double range: no overflow or
// underflow on the way, as the two-argument hypot.
TEST(MathsFunctions, HypotOfThreeNeitherOverflowsNorUnderflows) {
  const double cases[] = {1e300, 1e-300, 1e-320};
  for (const double s : cases) {
    const double got = maths::hypot(3 * s, 4 * s, 12 * s);
    EXPECT_LE(UnitsApart(got, 13 * s), 2) << s;
  }
}

}  // namespace
}  // namespace varlock
