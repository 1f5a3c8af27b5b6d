// The calls of log, exp, sqrt, atan, sin and cos that one evaluation of a
// design makes, with their arguments, for the floor benchmark to replay.
#pragma once

#include <vector>

#include "model/design_parameters.hpp"

namespace varlock::bench {

struct MathTrace {
  std::vector<double> log;
  std::vector<double> exp;
  std::vector<double> sqrt;
  std::vector<double> atan;
  // Arguments of which both the sine and the cosine are taken: the compiler
  // makes each such pair one call of sincos, in the model as in the floor.
  std::vector<double> sin_cos;
  std::vector<double> sin;  // the rest
  std::vector<double> cos;
};

// Evaluates the design once with a copy of the model whose mathematical
// calls are recorded, and returns them.
MathTrace TraceEvaluation(const DesignParameters& design);

}  // namespace varlock::bench
