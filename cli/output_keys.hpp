// The keys of the figures that are not results, as CSV (one flat header)
// and JSON (grouped in objects) name them.
#pragma once

#include <string_view>

namespace varlock {

struct OutputKey {
  std::string_view csv;
  std::string_view json;  // within its object: "warnings" or "limit"
};

inline constexpr OutputKey kWireWarningKey{"wire_warning", "wire"};
inline constexpr OutputKey kResultsInvalidKey{"results_invalid", "results_invalid"};
inline constexpr OutputKey kLimitKindKey{"limit_kind", "kind"};
inline constexpr OutputKey kLimitWattsKey{"limit_W", "limit_W"};
// The keys of the advice raised: in CSV one field, blank-separated; in JSON
// a list at the top level.
inline constexpr OutputKey kAdviceKey{"advice", "advice"};

}  // namespace varlock
