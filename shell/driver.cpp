#include "shell/driver.hpp"

#include <algorithm>
#include <array>
#include <exception>
#include <string_view>

#include "entry/enter_parameter.hpp"
#include "entry/number_reader.hpp"
#include "layout/screen_layout.hpp"
#include "model/design_values.hpp"
#include "model/evaluate_design.hpp"
#include "results/results_panel.hpp"
#include "shell/pages.hpp"

namespace varlock {

namespace {

constexpr std::string_view kCommandPrompt =
    " Select from T,H,V,J,U,N,L,D,B,S,C,W,F,P    or R(e-start), Q(uit) ...  ";

// The letters of the design values, then R and Q.
constexpr auto kCommandKeyArray = [] {
  std::array<char, kDesignLetters.size() + 2> keys{};
  std::copy(kDesignLetters.begin(), kDesignLetters.end(), keys.begin());
  keys[kDesignLetters.size()] = 'R';
  keys[kDesignLetters.size() + 1] = 'Q';
  return keys;
}();
constexpr std::string_view kCommandKeys(kCommandKeyArray.data(), kCommandKeyArray.size());

// The command loop on a design whose every value is entered and echoed.
// Returns when R asks for a new design; Q ends the program.
void RunCommands(Console& console, DesignParameters& design, NumberReader& reader,
                 const EvaluationObserver& observer, bool& quitting) {
  DesignResults results;
  for (;;) {
    EvaluateDesign(design, results);
    ShowResults(console, design, results);
    SelectRegion(console, Region::PromptLine);
    console.Write(kCommandPrompt);
    if (observer) observer(design, results);
    const char command = ReadChoice(console, kCommandKeys);
    if (command == 'Q') {
      quitting = true;
      Quit(console);
    }
    if (command == 'R') return;
    EnterParameter(console, design, reader, command);
  }
}

}  // namespace

ProgramOutcome RunVarlock(Console& console, const std::optional<DesignParameters>& start,
                          const EvaluationObserver& observer) {
  ProgramOutcome outcome;
  DesignParameters design = start.value_or(DesignParameters{});
  NumberReader reader;
  bool quitting = false;
  try {
    if (start) {
      DrawInputPanel(console);
      for (char letter : kDesignLetters) ShowParameter(console, design, letter);
      DrawResultsLabels(console);
      RunCommands(console, design, reader, observer, quitting);
    }
    for (;;) {
      ShowTitlePage(console);
      DrawInputPanel(console);
      DrawResultsLabels(console);
      for (char letter : kDesignLetters) EnterParameter(console, design, reader, letter);
      RunCommands(console, design, reader, observer, quitting);
    }
  } catch (const ProgramEnd& end) {
    outcome.status = end.status;
    outcome.message = end.message;
  } catch (const std::exception& error) {
    outcome.message = std::string("varlock: unexpected error: ") + error.what();
  } catch (...) {
    outcome.message = "varlock: unexpected error";
  }
  if (quitting && outcome.status == 0) outcome.design = design;
  return outcome;
}

}  // namespace varlock
