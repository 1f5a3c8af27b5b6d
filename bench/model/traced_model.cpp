// A second copy of the model, compiled into namespace varlock_traced, whose
// calls of std::log, exp, sqrt, atan, sin and cos are recorded. The model's own
// sources are included unchanged: while they are compiled, "std" names a
// namespace that records each call and forwards it to the C library, and
// "varlock" names the copy's own namespace, so the real model in the same
// binary is untouched. The list of sources below follows model/CMakeLists.txt;
// a model source that includes a standard header not included here first
// fails to compile, which is the intent.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "bench/model/math_trace.hpp"
#include "model/design_parameters.hpp"

namespace {

enum class MathFunction { Log, Exp, Sqrt, Atan, Sin, Cos };

struct MathCall {
  MathFunction function;
  double argument;
};

std::vector<MathCall>* recording = nullptr;

double Record(MathFunction function, double argument, double result) {
  if (recording != nullptr) recording->push_back({function, argument});
  return result;
}

}  // namespace

namespace traced_std {
using namespace ::std;
inline double log(double x) {
  return Record(MathFunction::Log, x, ::std::log(x));
}
inline double exp(double x) {
  return Record(MathFunction::Exp, x, ::std::exp(x));
}
inline double sqrt(double x) {
  return Record(MathFunction::Sqrt, x, ::std::sqrt(x));
}
inline double atan(double x) {
  return Record(MathFunction::Atan, x, ::std::atan(x));
}
inline double sin(double x) {
  return Record(MathFunction::Sin, x, ::std::sin(x));
}
inline double cos(double x) {
  return Record(MathFunction::Cos, x, ::std::cos(x));
}
}  // namespace traced_std

namespace varlock_traced {
using ::varlock::DesignParameters;
}

#define std traced_std
#define varlock varlock_traced
#include "model/antenna_capacitance.cpp"
#include "model/coil_capacitance.cpp"
#include "model/elementary.cpp"
#include "model/evaluate_design.cpp"
#include "model/radial_dc.cpp"
#include "model/radial_impedance.cpp"
#include "model/shown_results.cpp"
#include "model/wire_resistance.cpp"
#undef varlock
#undef std

namespace varlock::bench {

namespace {

// Moves each sine whose argument also has a cosine, and that cosine, into
// trace.sin_cos.
void PairSinesWithCosines(MathTrace& trace) {
  std::vector<double> lone_cos = trace.cos;
  std::vector<double> lone_sin;
  for (double x : trace.sin) {
    const auto match = std::find_if(lone_cos.begin(), lone_cos.end(), [x](double c) {
      return std::bit_cast<std::uint64_t>(c) == std::bit_cast<std::uint64_t>(x);
    });
    if (match == lone_cos.end()) {
      lone_sin.push_back(x);
    } else {
      trace.sin_cos.push_back(x);
      lone_cos.erase(match);
    }
  }
  trace.sin = lone_sin;
  trace.cos = lone_cos;
}

}  // namespace

MathTrace TraceEvaluation(const DesignParameters& design) {
  std::vector<MathCall> calls;
  recording = &calls;
  varlock_traced::DesignResults results;
  varlock_traced::EvaluateDesign(design, results);
  recording = nullptr;

  // The model is compiled without errno, so a call repeated on the same
  // argument is computed once; the floor makes it once too.
  std::vector<MathCall> distinct;
  for (const MathCall& call : calls) {
    const bool seen = std::any_of(distinct.begin(), distinct.end(), [&](const MathCall& c) {
      return c.function == call.function && std::bit_cast<std::uint64_t>(c.argument) ==
                                                std::bit_cast<std::uint64_t>(call.argument);
    });
    if (!seen) distinct.push_back(call);
  }

  MathTrace trace;
  for (const MathCall& call : distinct) {
    switch (call.function) {
      case MathFunction::Log:
        trace.log.push_back(call.argument);
        break;
      case MathFunction::Exp:
        trace.exp.push_back(call.argument);
        break;
      case MathFunction::Sqrt:
        trace.sqrt.push_back(call.argument);
        break;
      case MathFunction::Atan:
        trace.atan.push_back(call.argument);
        break;
      case MathFunction::Sin:
        trace.sin.push_back(call.argument);
        break;
      case MathFunction::Cos:
        trace.cos.push_back(call.argument);
        break;
    }
  }
  PairSinesWithCosines(trace);
  return trace;
}

}  // namespace varlock::bench
