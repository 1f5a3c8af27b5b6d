#include "text/fixed_point.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace varlock {
namespace {

struct FixedCase {
  double value;
  int width;
  int decimals;
  const char* text;
};

void PrintTo(const FixedCase& c, std::ostream* os) {
  *os << c.value << " in " << c.width << "." << c.decimals;
}

class FormatFixedTest : public testing::TestWithParam<FixedCase> {};

TEST_P(FormatFixedTest, RoundsAndRightAligns) {
  const FixedCase& c = GetParam();
  EXPECT_EQ(FormatFixed(c.value, c.width, c.decimals), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatFixedTest,
    testing::Values(FixedCase{5375.97, 8, 0, "    5376"}, FixedCase{0.924082, 8, 1, "     0.9"},
                    FixedCase{0.0232156, 8, 3, "   0.023"}, FixedCase{-386286.4, 8, 0, " -386286"},
                    FixedCase{-0.5, 6, 1, "  -0.5"}, FixedCase{5, 7, 1, "    5.0"},
                    FixedCase{1234567.8, 7, 1, "1234567.8"},  // wider than the field: in full
                    FixedCase{136, 7, 0, "    136"}, FixedCase{4.4, 7, 0, "      4"},
                    FixedCase{0.05, 7, 1, "    0.1"}, FixedCase{-0.04, 6, 1, "   0.0"},
                    FixedCase{-0.0, 6, 1, "   0.0"}, FixedCase{std::nan(""), 6, 1, "     -"},
                    FixedCase{std::numeric_limits<double>::infinity(), 8, 0, "       -"},
                    FixedCase{-std::numeric_limits<double>::infinity(), 3, 0, "  -"}));

}  // namespace
}  // namespace varlock
