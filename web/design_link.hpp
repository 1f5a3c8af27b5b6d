// A design in the page's address: "T=31&H=10&V=10.4&...", the fourteen
// values as typed, in the order of the input panel.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/design_parameters.hpp"
#include "model/design_row.hpp"

namespace varlock {

std::string DesignLink(const DesignParameters& design);

// The design a link holds, read as the command line reads X=VALUE arguments;
// on a fault nothing, and `error` says what is wrong in the command line's words.
std::optional<TypedDesign> DesignOfLink(std::string_view link, std::string& error);

}  // namespace varlock
