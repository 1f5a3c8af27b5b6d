// A design in the page's address: "T=31&H=10&V=10.4&...", the fourteen
// values as typed, in the order of the input panel, then the readings made
// at the station that the sweep panel holds, each as "measured=f=137,I=1.2".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/design_row.hpp"

namespace varlock {

// The values as typed, as a design file keeps them: not raised to their limits.
std::string DesignLink(const TypedDesign& typed);

// The name of a reading in a link.
inline constexpr std::string_view kLinkReading = "measured";

struct LinkedDesign {
  TypedDesign design{};
  std::vector<std::string> readings;  // as the link holds them
};

// The design a link holds, read as the command line reads X=VALUE arguments,
// and its readings as it reads --measured; on a fault nothing, and `error`
// says what is wrong, worded for a link.
std::optional<LinkedDesign> DesignOfLink(std::string_view link, std::string& error);

}  // namespace varlock
