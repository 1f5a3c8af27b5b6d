// Radiated power as licences state it. An electrically short vertical over
// ground has a directivity of 3 (4.77 dBi), a half-wave dipole one of 1.64
// (2.15 dBi); EMRP is referred to the short vertical itself, ERP to the
// dipole and EIRP to an isotropic radiator. These are the conventional
// factors; a measured field strength usually gives less.
#pragma once

#include <array>
#include <string_view>

#include "model/design_parameters.hpp"
#include "model/design_results.hpp"

namespace varlock {

inline constexpr double kShortVerticalDirectivity = 3;
inline constexpr double kHalfWaveDipoleDirectivity = 1.64;

// Powers radiated are small beside the transmitter power: to the milliwatt.
inline constexpr int kRadiatedDecimals = 3;

// A way of stating radiated power: the kind a licence names, and the watts
// it counts for each watt radiated. The figures in watts (model/figures.hpp)
// are made from these rows.
struct RadiatedFigure {
  std::string_view kind;  // as a licence names it, lower case
  std::string_view key;   // of the figure in watts
  std::string_view name;
  double per_radiated_watt;
};

inline constexpr std::array<RadiatedFigure, 3> kRadiatedFigures{{
    {"emrp", "emrp_W", "EMRP, against a short vertical", 1},
    {"erp", "erp_W", "ERP, against a half-wave dipole",
     kShortVerticalDirectivity / kHalfWaveDipoleDirectivity},
    {"eirp", "eirp_W", "EIRP, against an isotropic radiator", kShortVerticalDirectivity},
}};

// The figure named by `kind` ("emrp", "erp" or "eirp"), or null.
const RadiatedFigure* FindRadiatedFigure(std::string_view kind);

// The figures of kRadiatedFigures, in watts, in its order.
std::array<double, kRadiatedFigures.size()> RadiatedFigures(const DesignParameters& design,
                                                            const DesignResults& results);

// The transmitter power at which `figure` reaches `limit` watts; every power
// of the design is in proportion to the transmitter power. Not finite when
// the design radiates nothing.
double TransmitterPowerAtLimit(const DesignResults& results, const RadiatedFigure& figure,
                               double limit);

}  // namespace varlock
