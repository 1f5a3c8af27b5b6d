#include "model/advice.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "model/evaluate_design.hpp"
#include "worked_designs.hpp"

namespace varlock {
namespace {

using testing::WorkedDesign;

std::set<std::string, std::less<>> Raised(const DesignParameters& design) {
  DesignResults results;
  EvaluateDesign(design, results);
  const MedhurstCoil coil = EvaluateMedhurstCoil(design, results);
  const TopVoltage top = EvaluateTopVoltage(design, results);
  const RaisedAdvice raised = EvaluateAdvice({design, results, coil, top});
  std::set<std::string, std::less<>> keys;
  for (std::size_t i = 0; i < kAdvice.size(); ++i) {
    if (raised[i]) keys.emplace(kAdvice[i].key);
  }
  return keys;
}

struct AdviceCase {
  std::string_view name;
  std::function<void(DesignParameters&)> change;  // from the worked design
  std::vector<std::string_view> must;
  std::vector<std::string_view> must_not;
};

const std::vector<AdviceCase>& AdviceCases() {
  static const std::vector<AdviceCase> cases = {
      {"worked design",
       [](DesignParameters&) {},
       {"coil_q_optimistic"},
       {"coil_wire_thin", "coil_q_low", "coil_loss_high", "coil_current_dense", "pancake_coil",
        "short_top", "corona"}},
      // 0.49 mm wire carrying 1.15 A, 6.1 A/mm2; at Medhurst's Q of 141 the
      // coil takes 59 % of the power.
      {"73 kHz",
       [](DesignParameters& d) { d.Frequency = 0.073; },
       {"coil_current_dense", "coil_loss_high"},
       {"coil_wire_thin", "coil_q_low", "pancake_coil", "short_top", "corona"}},
      // 0.13 mm wire, the design's Q 23, 97 % of the power in the coil.
      {"20 kHz",
       [](DesignParameters& d) { d.Frequency = 0.020; },
       {"coil_wire_thin", "coil_q_low", "coil_loss_high", "coil_current_dense"},
       {"pancake_coil", "short_top", "corona"}},
      // 0.060 mm wire, the design's Q 4.8, 29 A/mm2.
      {"8.97 kHz",
       [](DesignParameters& d) { d.Frequency = 0.00897; },
       {"coil_wire_thin", "coil_q_low", "coil_loss_high", "coil_current_dense"},
       {"pancake_coil", "short_top", "corona"}},
      // C/W 0.2 on a former wide enough that the coil is otherwise sound.
      {"pancake coil",
       [](DesignParameters& d) {
         d.FormerLength = 100;
         d.FormerDiameter = 500;
       },
       {"pancake_coil"},
       {"coil_wire_thin", "coil_q_low", "coil_loss_high", "coil_current_dense", "short_top",
        "corona"}},
      {"short top",
       [](DesignParameters& d) { d.TopLength = 3; },
       {"short_top"},
       {"coil_wire_thin", "coil_q_low", "coil_loss_high", "pancake_coil", "corona"}},
      // 0.5 mm top wire at 32 kV: 113 kV/cm against an onset of 74.
      {"thin top wire at 1 kW",
       [](DesignParameters& d) {
         d.WireDiameter = 0.5;
         d.TxPower = 1000;
       },
       {"corona"},
       {"coil_wire_thin", "short_top", "pancake_coil"}},
      // 2 mm wire at 30 kV: 30 kV/cm, under the onset of 50.
      {"2 mm top wire at 1 kW",
       [](DesignParameters& d) { d.TxPower = 1000; },
       {"coil_current_dense"},
       {"corona"}},
      // The limits themselves: a top of 0.7 H is not short, a former of
      // 0.3 of its diameter is a pancake.
      {"top just under 0.7 H", [](DesignParameters& d) { d.TopLength = 6.99; }, {"short_top"}, {}},
      {"top just over 0.7 H", [](DesignParameters& d) { d.TopLength = 7.01; }, {}, {"short_top"}},
      {"former of 0.3 W",
       [](DesignParameters& d) {
         d.FormerLength = 150;
         d.FormerDiameter = 500;
       },
       {"pancake_coil"},
       {}},
      {"former just over 0.3 W",
       [](DesignParameters& d) {
         d.FormerLength = 150.1;
         d.FormerDiameter = 500;
       },
       {},
       {"pancake_coil"}},
  };
  return cases;
}

TEST(EvaluateAdvice, TableOfDesigns) {
  for (const AdviceCase& c : AdviceCases()) {
    DesignParameters design = WorkedDesign();
    c.change(design);
    const auto raised = Raised(design);
    for (std::string_view key : c.must) EXPECT_TRUE(raised.contains(key)) << c.name << ": " << key;
    for (std::string_view key : c.must_not) {
      EXPECT_FALSE(raised.contains(key)) << c.name << ": " << key;
    }
  }
}

// Keys are what files and scripts keep: distinct, lower case with
// underscores, and each text one line.
TEST(Advice, KeysAreDistinctAndTextsOneLine) {
  std::set<std::string_view> keys;
  for (const Advice& advice : kAdvice) {
    EXPECT_TRUE(keys.insert(advice.key).second) << advice.key;
    EXPECT_EQ(advice.key.find_first_not_of("abcdefghijklmnopqrstuvwxyz_"), std::string_view::npos)
        << advice.key;
    EXPECT_EQ(advice.text.find('\n'), std::string_view::npos) << advice.key;
    EXPECT_LE(advice.text.size(), 78U) << advice.key;
  }
}

}  // namespace
}  // namespace varlock
