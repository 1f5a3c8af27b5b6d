#include "text/number_grammar.hpp"

#include <gtest/gtest.h>

#include <ostream>

namespace varlock {
namespace {

struct GrammarCase {
  const char* run;
  NumberStatus status;
  double value;
};

void PrintTo(const GrammarCase& c, std::ostream* os) {
  *os << '"' << c.run << '"';
}

class NumberGrammarTest : public testing::TestWithParam<GrammarCase> {};

TEST_P(NumberGrammarTest, ReadsExactlyTheNumbersOfTheGrammar) {
  const GrammarCase& c = GetParam();
  const ParsedNumber number = ParseNumber(c.run);
  EXPECT_EQ(number.status, c.status);
  if (c.status == NumberStatus::Valid) {
    EXPECT_EQ(number.value, c.value);
  }
}

constexpr NumberStatus kValid = NumberStatus::Valid;
constexpr NumberStatus kBad = NumberStatus::NotANumber;
constexpr NumberStatus kLarge = NumberStatus::TooLarge;

INSTANTIATE_TEST_SUITE_P(
    Valid, NumberGrammarTest,
    testing::Values(GrammarCase{"137", kValid, 137}, GrammarCase{"0.5", kValid, 0.5},
                    GrammarCase{".5", kValid, 0.5}, GrammarCase{"12.", kValid, 12},
                    GrammarCase{"+7", kValid, 7}, GrammarCase{"-5", kValid, -5},
                    GrammarCase{"1e3", kValid, 1000}, GrammarCase{"1E3", kValid, 1000},
                    GrammarCase{"2.5e-3", kValid, 0.0025}, GrammarCase{"-.5E+2", kValid, -50},
                    GrammarCase{"007", kValid, 7}, GrammarCase{"1e-400", kValid, 0},
                    GrammarCase{"-1e-400", kValid, 0},
                    GrammarCase{"0.000000000000000000000000000000000001e-390", kValid, 0},
                    GrammarCase{"0e999999999999", kValid, 0}, GrammarCase{"1e-310", kValid, 1e-310},
                    GrammarCase{"1.7976931348623157e308", kValid, 1.7976931348623157e308}));

INSTANTIATE_TEST_SUITE_P(
    Invalid, NumberGrammarTest,
    testing::Values(
        GrammarCase{"12abc", kBad, 0}, GrammarCase{"-", kBad, 0}, GrammarCase{"+", kBad, 0},
        GrammarCase{"1.5e", kBad, 0}, GrammarCase{"1.5e+", kBad, 0}, GrammarCase{".", kBad, 0},
        GrammarCase{"-.", kBad, 0}, GrammarCase{"e5", kBad, 0}, GrammarCase{"0x10", kBad, 0},
        GrammarCase{"inf", kBad, 0}, GrammarCase{"-infinity", kBad, 0}, GrammarCase{"nan", kBad, 0},
        GrammarCase{"1,5", kBad, 0}, GrammarCase{"1.2.3", kBad, 0}, GrammarCase{"--1", kBad, 0},
        GrammarCase{"1e3.5", kBad, 0}, GrammarCase{"\xC2\xBD", kBad, 0}, GrammarCase{"", kBad, 0},
        GrammarCase{"1e400", kLarge, 0}, GrammarCase{"-1e400", kLarge, 0},
        GrammarCase{"1.8e308", kLarge, 0}, GrammarCase{"0.0001e999999999999999", kLarge, 0}));

}  // namespace
}  // namespace varlock
