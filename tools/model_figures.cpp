// Prints the model's antenna figures for one design at given frequencies, as
// CSV, for the comparison with NEC2 in scripts/accuracy/.
//
//   model_figures T=31 H=10 V=10 J=2 U=25 N=30 L=30 D=2 B=50 S=3 C=300 W=200 P=100 F=137 F=475
//
// Each value is given by its letter and in the unit of its entry (F in
// kilohertz); every letter but F is needed once, F once or more.

#include <array>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "model/design_parameters.hpp"
#include "model/design_results.hpp"
#include "model/evaluate_design.hpp"

namespace {

using varlock::DesignParameters;
using varlock::DesignResults;

struct Letter {
  char letter;
  double DesignParameters::*field;
};

constexpr std::array<Letter, 12> kLetters{{
    {'T', &DesignParameters::TopLength},
    {'H', &DesignParameters::TopHeight},
    {'V', &DesignParameters::FeederLength},
    {'J', &DesignParameters::WireDiameter},
    {'U', &DesignParameters::FeederSpacing},
    {'N', &DesignParameters::RadialCount},
    {'L', &DesignParameters::RadialLength},
    {'D', &DesignParameters::RadialDiameter},
    {'B', &DesignParameters::BurialDepth},
    {'C', &DesignParameters::FormerLength},
    {'W', &DesignParameters::FormerDiameter},
    {'P', &DesignParameters::TxPower},
}};

std::optional<double> ParseNumber(std::string_view text) {
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

int Usage(const char* complaint) {
  std::fprintf(stderr,
               "model_figures: %s\n"
               "usage: model_figures T=.. H=.. V=.. J=.. U=.. N=.. L=.. D=.. B=.. S=1..5 "
               "C=.. W=.. P=.. F=kHz [F=kHz ...]\n",
               complaint);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  DesignParameters design;
  std::vector<double> frequencies_khz;
  std::string seen;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg.size() < 3 || arg[1] != '=') return Usage("each argument is LETTER=number");
    const char letter = arg[0];
    const std::optional<double> value = ParseNumber(arg.substr(2));
    if (!value) return Usage("not a number");
    if (letter == 'F') {
      frequencies_khz.push_back(*value);
      continue;
    }
    if (seen.find(letter) != std::string::npos) return Usage("a letter is given twice");
    seen += letter;
    if (letter == 'S') {
      const int type = static_cast<int>(*value);
      if (type < 1 || type > 5 || type != *value) return Usage("S is a soil type 1 to 5");
      varlock::SetSoil(design, type);
      continue;
    }
    bool known = false;
    for (const Letter& entry : kLetters) {
      if (entry.letter == letter) {
        design.*entry.field = *value;
        known = true;
      }
    }
    if (!known) return Usage("unknown letter");
  }
  if (seen.size() != kLetters.size() + 1) return Usage("every design letter is needed");
  if (frequencies_khz.empty()) return Usage("no frequency");

  // BaseReactance is the antenna's own reactance at its foot after the
  // model's correction factor, capacitive positive; TuningReactance adds the
  // radial system and the coil's self-capacitance.
  std::printf(
      "frequency_khz,RadiationResistance,TopReactance,BaseReactance,AntennaWireResistance,"
      "GeometricCapacitance,RadialSystemReactance,TuningReactance,AntennaCoilCapacitance,"
      "RangeFlag\n");
  for (double khz : frequencies_khz) {
    design.Frequency = khz / 1000;
    DesignResults results;
    varlock::EvaluateDesign(design, results);
    std::printf("%.9g,%.12g,%.12g,%.12g,%.12g,%.12g,%.12g,%.12g,%.12g,%s\n", khz,
                results.RadiationResistance, results.TopReactance, results.BaseReactance,
                results.AntennaWireResistance, results.GeometricCapacitance,
                results.RadialSystemReactance, results.TuningReactance,
                results.AntennaCoilCapacitance,
                results.Range == varlock::RangeFlag::High ? "High" : "Low");
  }
  return 0;
}
