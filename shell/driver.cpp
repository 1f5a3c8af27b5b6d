#include "shell/driver.hpp"

#include <string_view>

#include "model/design_parameters.hpp"
#include "entry/enter_parameter.hpp"
#include "entry/number_reader.hpp"
#include "model/design_results.hpp"
#include "model/evaluate_design.hpp"
#include "results/results_panel.hpp"
#include "shell/pages.hpp"
#include "layout/screen_layout.hpp"

namespace varlock {

namespace {

constexpr std::string_view kCommandPrompt =
    " Select from T,H,V,J,U,N,L,D,B,S,C,W,F,P    or R(e-start), Q(uit) ...  ";
constexpr std::string_view kCommandKeys = "THVJUNLDBSCWFPRQ";

}  // namespace

void Quit(Console& console) {
  SelectRegion(console, Region::WholeScreen);
  console.End(0);
}

void RunDesignCycle(Console& console, const EvaluationObserver& observer) {
  DesignParameters design;
  DesignResults results;
  NumberReader reader;
  for (;;) {
    ShowTitlePage(console);
    DrawInputPanel(console);
    DrawResultsLabels(console);
    for (char letter : kDesignLetters) EnterParameter(console, design, reader, letter);
    for (;;) {
      EvaluateDesign(design, results);
      ShowResults(console, design, results);
      SelectRegion(console, Region::PromptLine);
      console.Write(kCommandPrompt);
      if (observer) observer(design, results);
      const char command = ReadChoice(console, kCommandKeys);
      if (command == 'Q') Quit(console);
      if (command == 'R') break;
      EnterParameter(console, design, reader, command);
    }
  }
}

int RunVarlock(Console& console, const EvaluationObserver& observer) {
  try {
    RunDesignCycle(console, observer);
  } catch (const ProgramEnd& end) {
    return end.status;
  }
}

}  // namespace varlock
