// Prints the NEC2 deck of one design, as the program builds it, with the
// choices that the comparison in scripts/accuracy/ varies:
//
//   nec_deck T=31 H=10 V=10 J=2 U=25 N=30 L=30 D=2 B=50 S=3 C=300 W=200 P=100 F=137
//            [--lossless] [--no-loads] [--longest METRES] [--shift METRES]
//
// Each value is given by its letter and in the unit of its entry (F in
// kilohertz), every letter once.

#include "cli/nec_deck.hpp"

#include <cstdio>
#include <string>
#include <string_view>

#include "model/design_parameters.hpp"
#include "model/design_results.hpp"
#include "model/design_values.hpp"
#include "model/evaluate_design.hpp"
#include "text/number_grammar.hpp"

namespace {

int Usage(const std::string& complaint) {
  std::fprintf(stderr,
               "nec_deck: %s\n"
               "usage: nec_deck T=.. H=.. V=.. J=.. U=.. N=.. L=.. D=.. B=.. S=1..5 C=.. W=.. "
               "F=kHz P=.. [--lossless] [--no-loads] [--longest M] [--shift M]\n",
               complaint.c_str());
  return 2;
}

bool ReadMetres(const char* text, double& metres) {
  const varlock::ParsedNumber number = varlock::ParseNumber(text);
  metres = number.value;
  return number.status == varlock::NumberStatus::Valid;
}

}  // namespace

int main(int argc, char** argv) {
  varlock::DesignParameters design;
  varlock::NecOptions options;
  std::string seen;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--lossless") {
      options.wire_loss = false;
      continue;
    }
    if (arg == "--no-loads") {
      options.loads = false;
      continue;
    }
    if (arg == "--longest" || arg == "--shift") {
      double& metres = arg == "--longest" ? options.longest : options.shift;
      if (i + 1 == argc || !ReadMetres(argv[++i], metres)) return Usage("a number of metres");
      continue;
    }
    if (arg.size() < 3 || arg[1] != '=') return Usage("each value is LETTER=number");
    const varlock::DesignValue* value = varlock::FindDesignValue(arg[0]);
    if (value == nullptr) return Usage("unknown letter " + std::string(1, arg[0]));
    const varlock::ParsedNumber typed = varlock::ParseNumber(arg.substr(2));
    if (typed.status != varlock::NumberStatus::Valid) {
      return Usage("not a number: " + std::string(arg.substr(2)));
    }
    if (seen.find(arg[0]) != std::string::npos) return Usage("a letter is given twice");
    if (value->field == nullptr && !varlock::SoilTypeOf(typed.value)) {
      return Usage("S is a soil type 1 to 5");
    }
    seen += arg[0];
    varlock::SetDesignValue(design, *value, typed.value);
  }
  if (seen.size() != varlock::kDesignLetters.size()) return Usage("every design letter is needed");
  if (!(options.longest > 0)) return Usage("the longest segment is above 0 m");
  const std::string_view refusal = varlock::NecDeckRefusal(design, options.longest);
  if (!refusal.empty()) return Usage(std::string(refusal));

  varlock::DesignResults results;
  varlock::EvaluateDesign(design, results);
  const varlock::NecDeck deck = varlock::MakeNecDeck(design, results, options, "nec_deck");
  std::fputs(deck.text.c_str(), stdout);
  return 0;
}
