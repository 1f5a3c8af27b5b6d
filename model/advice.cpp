#include "model/advice.hpp"

namespace varlock {

RaisedAdvice EvaluateAdvice(const AdviceInputs& in) {
  RaisedAdvice raised{};
  for (std::size_t i = 0; i < kAdvice.size(); ++i) raised[i] = kAdvice[i].raised(in);
  return raised;
}

}  // namespace varlock
