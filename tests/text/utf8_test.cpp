#include "text/utf8.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace varlock {
namespace {

struct Utf8Case {
  std::string name;
  std::string bytes;
  bool valid;
  char32_t first;  // what DecodeUtf8 reads first
  std::size_t first_length;
};

void PrintTo(const Utf8Case& c, std::ostream* os) {
  *os << c.name;
}

class Utf8Test : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, IsReadAsTheStandardSaysAndAMalformedSequenceCostsOneByte) {
  const Utf8Case& c = GetParam();
  EXPECT_EQ(IsUtf8(c.bytes), c.valid);
  std::size_t i = 0;
  EXPECT_EQ(DecodeUtf8(c.bytes, i), c.first);
  EXPECT_EQ(i, c.first_length);
}

constexpr char32_t kBad = kReplacementCharacter;

INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8Test,
    testing::Values(Utf8Case{"Ascii", "T1", true, U'T', 1},
                    Utf8Case{"TwoBytes", "\xC3\xA4", true, U'ä', 2},
                    Utf8Case{"ThreeBytes", "\xE2\x82\xAC", true, U'€', 3},
                    Utf8Case{"FourBytes", "\xF0\x9F\x93\xA1", true, U'\U0001F4E1', 4},
                    Utf8Case{"TheReplacementCharacterItself", "\xEF\xBF\xBD", true, kBad, 3},
                    Utf8Case{"LatinOneByte", "\xE9t", false, kBad, 1},
                    Utf8Case{"ContinuationAlone", "\x80", false, kBad, 1},
                    Utf8Case{"OverlongTwoBytes", "\xC0\xAF", false, kBad, 1},
                    Utf8Case{"OverlongThreeBytes", "\xE0\x80\xAF", false, kBad, 1},
                    Utf8Case{"Surrogate", "\xED\xA0\x80", false, kBad, 1},
                    Utf8Case{"BeyondTheLastCodePoint", "\xF4\x90\x80\x80", false, kBad, 1},
                    Utf8Case{"CutShort", "\xE2\x82", false, kBad, 1},
                    Utf8Case{"BrokenByAnAsciiByte",
                             "\xE2"
                             "a\xAC",
                             false, kBad, 1}));

}  // namespace
}  // namespace varlock
