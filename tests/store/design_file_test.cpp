#include "store/design_file.hpp"

#include <gtest/gtest.h>

#include <string>

namespace varlock {
namespace {

constexpr std::string_view kWorkedFile =
    "# The worked design: 100 W at 137 kHz\n"
    "T = 31    # metres\n"
    "H = 10\n"
    "V = 10.4\n"
    "j=2\n"
    "U = 25\n"
    "\n"
    "N = 30\n"
    "L = 30\n"
    "D = 2\n"
    "B = 50\n"
    "S = 3\n"
    "C = 300\n"
    "W = 200\n"
    "F = 137\n"
    "P = 100\n";

TEST(DesignFileTest, ReadsEveryValueAsTyped) {
  const DesignFileReading reading = ReadDesignText(kWorkedFile);
  ASSERT_EQ(reading.error, "");
  EXPECT_EQ(MissingLetters(reading.values), "");
  const DesignParameters design = DesignFromTypedValues(reading.values);
  EXPECT_EQ(design.TopLength, 31);
  EXPECT_EQ(design.WireDiameter, 2);
  EXPECT_EQ(design.SoilResistivity, 100);
  EXPECT_EQ(design.Frequency, 137.0 / 1000);
}

struct BadTextCase {
  std::string name;
  std::string text;
  std::string error;
};

void PrintTo(const BadTextCase& c, std::ostream* os) {
  *os << c.name;
}

class BadDesignTextTest : public testing::TestWithParam<BadTextCase> {};

TEST_P(BadDesignTextTest, NamesTheLineAndWhatIsWrong) {
  EXPECT_EQ(ReadDesignText(GetParam().text).error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadDesignTextTest,
    testing::Values(
        BadTextCase{"UnknownLetter", "T = 1\nX = 2\n",
                    "line 2: unknown letter X; the letters are T, H, V, J, U, N, L, D, B, S, C, W, F or P"},
        BadTextCase{"SameLetterTwice", "# c\nT = 1\nt = 2\n",
                    "line 3: T is given again (first on line 2)"},
        BadTextCase{"NotANumber", "F = 0x10\n",
                    "line 1: F = \"0x10\" is not a number such as 137, 0.5 or 1e3"},
        BadTextCase{"NotANumberNan", "P = nan\n",
                    "line 1: P = \"nan\" is not a number such as 137, 0.5 or 1e3"},
        BadTextCase{"TooLarge", "P = 1e400\n", "line 1: P = \"1e400\" is too large a number"},
        BadTextCase{"NoValue", "P =\n", "line 1: P = \"\" is not a number such as 137, 0.5 or 1e3"},
        BadTextCase{"SoilNotADigit", "S = 2.5\n",
                    "line 1: S = \"2.5\" is not a soil type, one of 1, 2, 3, 4 or 5"},
        BadTextCase{"NoEquals", "T 31\n",
                    "line 1: expected LETTER = VALUE, a # comment or a blank line"},
        BadTextCase{"SectionHeader", "[radials]\nN = 30\n",
                    "line 1: expected LETTER = VALUE, a # comment or a blank line"},
        BadTextCase{"TwoValues", "T = 31 32\n",
                    "line 1: expected LETTER = VALUE, a # comment or a blank line"}),
    [](const testing::TestParamInfo<BadTextCase>& param) { return param.param.name; });

TEST(DesignFileTest, RewritingChangesOnlyTheValues) {
  DesignParameters design = DesignFromTypedValues(ReadDesignText(kWorkedFile).values);
  SetDesignValue(design, *FindDesignValue('F'), 127.9);
  SetDesignValue(design, *FindDesignValue('J'), 1.25);
  SetDesignValue(design, *FindDesignValue('H'), 0);  // raised to its limit
  std::string want(kWorkedFile);
  want.replace(want.find("H = 10"), 6, "H = 0.1");
  want.replace(want.find("j=2"), 3, "j=1.25");
  want.replace(want.find("F = 137"), 7, "F = 127.9");
  EXPECT_EQ(RewriteDesignText(kWorkedFile, design), want);
}

TEST(DesignFileTest, LettersWithoutALineAreAppended) {
  DesignParameters design = DesignFromTypedValues(ReadDesignText(kWorkedFile).values);
  const std::string rewritten = RewriteDesignText("# only a comment, no line end", design);
  EXPECT_EQ(rewritten,
            "# only a comment, no line end\n"
            "T = 31\nH = 10\nV = 10.4\nJ = 2\nU = 25\nN = 30\nL = 30\nD = 2\nB = 50\nS = 3\n"
            "C = 300\nW = 200\nF = 137\nP = 100\n");
  const DesignFileReading again = ReadDesignText(rewritten);
  EXPECT_EQ(again.error, "");
  EXPECT_EQ(MissingLetters(again.values), "");
  EXPECT_EQ(RewriteDesignText(rewritten, design), rewritten);
}

TEST(DesignFileTest, MissingLettersAreNamedInOrder) {
  EXPECT_EQ(MissingLetters(ReadDesignText("P = 1\nT = 2\n").values), "HVJUNLDBSCWF");
  EXPECT_EQ(MissingLetters(ReadDesignText("").values), std::string(kDesignLetters));
}

}  // namespace
}  // namespace varlock
