#include "model/coil_capacitance.hpp"

namespace varlock {

void ComputeCoilSelfCapacitance(const DesignParameters& design, DesignResults& results) {
  const double ratio = design.FormerLength / design.FormerDiameter;
  // Picofarads per centimetre of former diameter; least, 0.46, at a ratio of 1.
  const double coefficient = ratio < 1 ? 0.05944 / ratio + (0.03889 * ratio + 0.36167)
                                       : 0.06634 / ratio + (0.10781 * ratio + 0.28585);
  results.CoilSelfCapacitance = coefficient * design.FormerDiameter / 10;
}

}  // namespace varlock
