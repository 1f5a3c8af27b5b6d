// Prints the model's antenna figures for one design at given frequencies, as
// CSV, for the comparison with NEC2 in scripts/accuracy/.
//
//   model_figures T=31 H=10 V=10 J=2 U=25 N=30 L=30 D=2 B=50 S=3 C=300 W=200 P=100 F=137 F=475
//
// Each value is given by its letter and in the unit of its entry (F in
// kilohertz); every letter but F is needed once, F once or more.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "model/design_parameters.hpp"
#include "model/design_results.hpp"
#include "model/design_values.hpp"
#include "model/evaluate_design.hpp"
#include "text/number_grammar.hpp"

namespace {

using varlock::DesignParameters;
using varlock::DesignResults;
using varlock::DesignValue;

int Usage(const std::string& complaint) {
  std::fprintf(stderr,
               "model_figures: %s\n"
               "usage: model_figures T=.. H=.. V=.. J=.. U=.. N=.. L=.. D=.. B=.. S=1..5 "
               "C=.. W=.. P=.. F=kHz [F=kHz ...]\n",
               complaint.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Every value as the screen stores it: the same grammar, the same lower
  // limits, F from kilohertz to megahertz.
  DesignParameters design;
  const DesignValue& frequency = *varlock::FindDesignValue('F');
  std::vector<double> frequencies_khz;
  std::string seen;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.size() < 3 || arg[1] != '=') return Usage("each argument is LETTER=number");
    const DesignValue* value = varlock::FindDesignValue(arg[0]);
    if (value == nullptr) return Usage("unknown letter " + std::string(1, arg[0]));
    const varlock::ParsedNumber typed = varlock::ParseNumber(arg.substr(2));
    if (typed.status != varlock::NumberStatus::Valid) {
      return Usage("not a number: " + std::string(arg.substr(2)));
    }
    if (value == &frequency) {
      frequencies_khz.push_back(typed.value);
      continue;
    }
    if (seen.find(arg[0]) != std::string::npos) return Usage("a letter is given twice");
    if (value->field == nullptr && !varlock::SoilTypeOf(typed.value)) {
      return Usage("S is a soil type 1 to 5");
    }
    seen += arg[0];
    varlock::SetDesignValue(design, *value, typed.value);
  }
  if (seen.size() != varlock::kDesignLetters.size() - 1)
    return Usage("every design letter is needed");
  if (frequencies_khz.empty()) return Usage("no frequency");

  // BaseReactance is the antenna's own reactance at its foot after the
  // model's correction factor, capacitive positive; TuningReactance adds the
  // radial system and the coil's self-capacitance.
  std::printf(
      "frequency_khz,RadiationResistance,TopReactance,BaseReactance,AntennaWireResistance,"
      "GeometricCapacitance,RadialSystemReactance,TuningReactance,AntennaCoilCapacitance,"
      "RangeFlag,CoilInductance,CoilResistance,CoilQ,CoilTurns,CoilWireDiameter,"
      "RadialSystemResistance,OtherGroundLossResistance,TotalResistance,AntennaCurrent\n");
  for (double khz : frequencies_khz) {
    varlock::SetDesignValue(design, frequency, khz);
    DesignResults results;
    varlock::EvaluateDesign(design, results);
    std::printf(
        "%.9g,%.12g,%.12g,%.12g,%.12g,%.12g,%.12g,%.12g,%.12g,%s", khz, results.RadiationResistance,
        results.TopReactance, results.BaseReactance, results.AntennaWireResistance,
        results.GeometricCapacitance, results.RadialSystemReactance, results.TuningReactance,
        results.AntennaCoilCapacitance, results.Range == varlock::RangeFlag::High ? "High" : "Low");
    std::printf(",%.12g,%.12g,%.12g,%.12g,%.12g,%.12g,%.12g,%.12g,%.12g\n", results.CoilInductance,
                results.CoilResistance, results.CoilQ, results.CoilTurns, results.CoilWireDiameter,
                results.RadialSystemResistance, results.OtherGroundLossResistance,
                results.TotalResistance, results.AntennaCurrent);
  }
  return 0;
}
