// A design in the page's address: "T=31&H=10&V=10.4&...", the fourteen
// values as typed, in the order of the input panel.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/design_row.hpp"

namespace varlock {

// The values as typed, as a design file keeps them: not raised to their limits.
std::string DesignLink(const TypedDesign& typed);

// The design a link holds, read as the command line reads X=VALUE arguments;
// on a fault nothing, and `error` says what is wrong, worded for a link.
std::optional<TypedDesign> DesignOfLink(std::string_view link, std::string& error);

}  // namespace varlock
