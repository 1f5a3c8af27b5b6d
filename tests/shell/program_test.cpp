// The whole program, title page to Quit, run on a script of keys; the
// screen is read cell by cell.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "console/scripted_keys.hpp"
#include "shell/driver.hpp"

namespace varlock {
namespace {

constexpr std::string_view kCommandPrompt =
    " Select from T,H,V,J,U,N,L,D,B,S,C,W,F,P    or R(e-start), Q(uit) ...  ";

// The worked design: 100 W at 137 kHz into 31 m of top at 10 m.
const std::u32string kWorkedDesign = U"31\r10\r10.4\r2\r25\r30\r30\r2\r50\r3300\r200\r137\r100\r";
// The second design at 136 kHz; its last two lines can be swapped for others.
const std::u32string kSecondDesign = U"40\r12\r12\r2\r100\r20\r20\r2\r50\r3300\r150\r";

// Keys in steps: when a step's keys are used up and the program waits for
// the next key, the step's check looks at the screen as the user sees it.
class SteppedKeys : public KeyInput {
 public:
  void Add(std::u32string keys, std::function<void()> check) {
    steps_.push_back({std::move(keys), std::move(check)});
  }
  Key NextKey(const Screen&) override {
    while (step_ < steps_.size() && next_ >= steps_[step_].keys.size()) FinishStep();
    if (step_ >= steps_.size()) return Key{0, true};
    return Key{steps_[step_].keys[next_++], false};
  }
  // The checks of steps whose keys were taken before the program ended.
  void Finish() {
    while (step_ < steps_.size() && next_ >= steps_[step_].keys.size()) FinishStep();
    EXPECT_EQ(step_, steps_.size()) << "the program ended before all keys were read";
  }

 private:
  struct Step {
    std::u32string keys;
    std::function<void()> check;
  };
  void FinishStep() {
    if (steps_[step_].check) steps_[step_].check();
    ++step_;
    next_ = 0;
  }
  std::vector<Step> steps_;
  std::size_t step_ = 0;
  std::size_t next_ = 0;
};

class ProgramTest : public testing::Test {
 protected:
  ProgramTest() : console_(keys_) {}

  void Step(std::u32string keys, std::function<void()> check = {}) {
    keys_.Add(std::move(keys), std::move(check));
  }
  // Runs the program until the keys run out (status 1) or it quits.
  int Run() {
    const int status = RunVarlock(console_);
    keys_.Finish();
    return status;
  }
  const Screen& screen() const { return console_.screen(); }
  std::string Cells(int column, int row, int count) const {
    return screen().RowText(row).substr(static_cast<std::size_t>(column - 1),
                                        static_cast<std::size_t>(count));
  }
  std::string Prompt() const { return screen().RowText(25); }
  bool AtCommandPrompt() const {
    return Prompt().substr(0, kCommandPrompt.size()) == kCommandPrompt;
  }

  // The eighteen result fields, in the order in which they are written.
  std::array<std::string, 18> Fields() const {
    struct Place {
      int row, column, width;
    };
    constexpr Place places[18] = {{14, 20, 8}, {14, 66, 6}, {15, 20, 8}, {15, 66, 6}, {16, 20, 8},
                                  {16, 66, 6}, {17, 20, 8}, {17, 66, 6}, {18, 20, 8}, {19, 20, 8},
                                  {19, 66, 6}, {20, 20, 8}, {20, 66, 6}, {21, 20, 8}, {22, 20, 8},
                                  {22, 66, 6}, {23, 20, 8}, {23, 66, 6}};
    std::array<std::string, 18> fields;
    for (std::size_t i = 0; i < 18; ++i) {
      fields[i] = Cells(places[i].column, places[i].row, places[i].width);
    }
    return fields;
  }
  static std::array<std::string, 18> Aligned(const std::array<const char*, 18>& values) {
    constexpr std::array<std::size_t, 18> widths = {8, 6, 8, 6, 8, 6, 8, 6, 8,
                                                    8, 6, 8, 6, 8, 8, 6, 8, 6};
    std::array<std::string, 18> fields;
    for (std::size_t i = 0; i < 18; ++i) {
      const std::string value = values[i];
      fields[i] = std::string(widths[i] - value.size(), ' ') + value;
    }
    return fields;
  }

  SteppedKeys keys_;
  Console console_;
};

TEST_F(ProgramTest, StartsAtTheTitlePageAndEntersDataAfterE) {
  Step(U"", [&] { EXPECT_EQ(screen().RowText(1).substr(0, 22), " Program Name: VARLOCK"); });
  Step(KeyScript(U"x\0e"), [&] {
    EXPECT_EQ(Cells(1, 25, 60), " Enter overall length of horizontal top of T, metres ....   ");
    EXPECT_EQ(Cells(1, 3, 28), " T. Top length, metres .....");
    EXPECT_EQ(Cells(1, 14, 19), " Coil inductance ..");
    EXPECT_EQ(Cells(20, 14, 8), std::string(8, ' '));  // no values before the first evaluation
    EXPECT_EQ(screen().At(1, 20).background, kBlue);
    EXPECT_EQ(screen().At(1, 5).background, kRed);
  });
  EXPECT_EQ(Run(), 1);
}

TEST_F(ProgramTest, TheNotesLeadStraightToTheFirstEntry) {
  Step(U"RrRRE", [&] {
    EXPECT_EQ(Cells(1, 25, 60), " Enter overall length of horizontal top of T, metres ....   ");
  });
  EXPECT_EQ(Run(), 1);
}

struct DesignCase {
  const char* name;
  std::u32string keys;
  std::array<const char*, 18> fields;
  std::string_view warning;
};

class DesignTest : public ProgramTest, public testing::WithParamInterface<DesignCase> {};

TEST_P(DesignTest, ShowsItsEighteenResultsAndItsWarning) {
  const DesignCase& c = GetParam();
  Step(U"E" + c.keys, [&] {
    EXPECT_EQ(Fields(), Aligned(c.fields));
    EXPECT_EQ(screen().RowText(24),
              std::string(c.warning) + std::string(80 - c.warning.size(), ' '));
    EXPECT_TRUE(AtCommandPrompt());
    EXPECT_EQ(Prompt().substr(kCommandPrompt.size()), std::string(9, ' '));
    EXPECT_EQ(screen().At(20, 14).text, kYellow);
  });
  EXPECT_EQ(Run(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Designs, DesignTest,
    testing::Values(DesignCase{"Worked",
                               kWorkedDesign,
                               {"5376", "0.2", "230", "84.4", "0.9", "15.4", "144.9", "0.0", "583",
                                "3.1", "1.4", "251", "9.1", "91", "1.5", "1.6", "0.023", "41.9"},
                               ""},
                    DesignCase{"Second",
                               kSecondDesign + U"136\r100\r",
                               {"4375", "0.3", "268", "80.3", "0.8", "19.4", "126.9", "0.1", "451",
                                "3.9", "1.5", "313", "8.1", "89", "1.5", "2.0", "0.033", "32.4"},
                               ""},
                    DesignCase{
                        "BeyondNaturalResonance",
                        kSecondDesign + U"3000\r100\r",
                        {"0", "1.0", "0", "69.4", "518.9", "0.0", "0.9", "29.6", "-386286", "0.5",
                         "1.3", "-211", "-0.5", "14", "206.9", "9.7", "17.944", "32.4"},
                        " RESULTS INVALID. Reduce antenna size or reduce frequency."}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(ProgramTest, TheInvalidWarningBlinksRedOnCyan) {
  Step(U"E" + kSecondDesign + U"3000\r100\r", [&] {
    for (int column : {1, 30, 80}) {
      EXPECT_EQ(screen().At(column, 24).background, kCyan);
      EXPECT_EQ(screen().At(column, 24).text, kRed);
      EXPECT_TRUE(screen().At(column, 24).blink);
    }
  });
  EXPECT_EQ(Run(), 1);
}

TEST_F(ProgramTest, ThickCoilWireBringsTheWireWarning) {
  // A long coil former needs few turns of thick wire.
  Step(U"E31\r10\r10.4\r2\r25\r30\r30\r2\r50\r310000\r200\r137\r100\r", [&] {
    const std::string warning =
        " Check size of wire on coil. If too large, reduce size of coil former.";
    EXPECT_EQ(screen().RowText(24), warning + std::string(80 - warning.size(), ' '));
    EXPECT_EQ(screen().At(1, 24).background, kBlack);
    EXPECT_EQ(screen().At(1, 24).text, kLightMagenta);
    EXPECT_FALSE(screen().At(1, 24).blink);
  });
  EXPECT_EQ(Run(), 1);
}

TEST_F(ProgramTest, IgnoredKeysLeaveTheCommandPromptAsItIs) {
  std::string before;
  Step(U"E" + kWorkedDesign, [&] { before = screen().ToString(); });
  Step(KeyScript(U"EAXez19\x1B\r\n\0[ "), [&] { EXPECT_EQ(screen().ToString(), before); });
  EXPECT_EQ(Run(), 1);
}

TEST_F(ProgramTest, ALetterChangesOneValueAndTheResultsFollow) {
  Step(U"E" + kWorkedDesign);
  Step(U"t", [&] {
    EXPECT_EQ(Cells(1, 25, 60), " Enter overall length of horizontal top of T, metres ....   ");
  });
  Step(U"31\rf",
       [&] { EXPECT_EQ(Cells(1, 25, 46), " Enter operating frequency, kilo-hertz ....   "); });
  Step(U"136\r", [&] {
    EXPECT_EQ(Cells(71, 10, 7), "    136");
    EXPECT_NE(Fields()[0], "    5376");  // a new coil for 136 kHz
    EXPECT_EQ(Cells(29, 3, 7), "   31.0");
    EXPECT_TRUE(AtCommandPrompt());
  });
  EXPECT_EQ(Run(), 1);
}

TEST_F(ProgramTest, TheSoilCommandRunsTheSoilPromptAndEvaluatesAgain) {
  std::string ground_before;
  Step(U"E" + kWorkedDesign, [&] { ground_before = Fields()[3]; });
  Step(U"s", [&] {
    EXPECT_EQ(Prompt().substr(0, 78),
              " Select soil type:  1 = VGood, 2 = Good, 3 = Average, 4 = Poor, 5 = VPoor ... ");
  });
  Step(U"1", [&] {
    EXPECT_EQ(Cells(77, 7, 1), "1");
    EXPECT_NE(Fields()[3], ground_before);
    EXPECT_TRUE(AtCommandPrompt());
  });
  EXPECT_EQ(Run(), 1);
}

TEST_F(ProgramTest, ATypedAheadLineFeedsSeveralEntriesAtOnce) {
  Step(U"E31 10 10.4 2 25 30 30 2 50\r3300 200 137 100\r", [&] {
    EXPECT_EQ(Fields()[0], "    5376");
    EXPECT_TRUE(AtCommandPrompt());
  });
  EXPECT_EQ(Run(), 1);
}

TEST_F(ProgramTest, AnInvalidNumberShowsAMessageAndTheEntryGoesOn) {
  Step(U"E12abc 5\r", [&] {
    EXPECT_EQ(Cells(1, 24, 62), " Not a number: \"12abc\". Type a number such as 137, 0.5 or 1e3.");
    EXPECT_EQ(Cells(1, 25, 60), " Enter overall length of horizontal top of T, metres ....   ");
    EXPECT_EQ(Cells(29, 3, 7), std::string(7, ' '));
  });
  Step(U"31\r", [&] {
    EXPECT_EQ(Cells(29, 3, 7), "   31.0");
    EXPECT_EQ(screen().RowText(24), std::string(80, ' '));
    EXPECT_EQ(Cells(1, 25, 57), " Enter average height of top above ground, metres ....   ");
  });
  EXPECT_EQ(Run(), 1);
}

TEST_F(ProgramTest, RestartShowsTheTitleAndAsksForEveryValueAgain) {
  Step(U"E" + kWorkedDesign);
  Step(U"r", [&] { EXPECT_EQ(screen().RowText(1).substr(0, 22), " Program Name: VARLOCK"); });
  Step(U"E", [&] {
    EXPECT_EQ(Cells(29, 3, 7), std::string(7, ' '));
    EXPECT_EQ(Cells(20, 14, 8), std::string(8, ' '));
    EXPECT_EQ(Cells(1, 25, 60), " Enter overall length of horizontal top of T, metres ....   ");
  });
  EXPECT_EQ(Run(), 1);
}

TEST_F(ProgramTest, QuitLeavesAClearedLightGreyScreenAndStatus0) {
  Step(U"E" + kWorkedDesign);
  Step(U"q", [&] {
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        ASSERT_EQ(screen().At(column, row), (Cell{U' ', kLightGrey, kBlack, false}));
      }
    }
    EXPECT_EQ(screen().CursorColumn(), 1);
    EXPECT_EQ(screen().CursorRow(), 1);
  });
  EXPECT_EQ(Run(), 0);
}

TEST_F(ProgramTest, QuitFromTheTitlePage) {
  Step(U"Q");
  EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace varlock
