#include "web/design_link.hpp"

#include <vector>

#include "cli/design_request.hpp"
#include "model/design_values.hpp"
#include "text/shortest_number.hpp"

namespace varlock {

std::string DesignLink(const DesignParameters& design) {
  std::string link;
  for (const DesignValue& value : kDesignValues) {
    if (!link.empty()) link += '&';
    link += value.letter;
    link += '=';
    AppendShortest(link, TypedValue(design, value));
  }
  return link;
}

std::optional<TypedDesign> DesignOfLink(std::string_view link, std::string& error) {
  std::vector<std::string> arguments;
  while (!link.empty()) {
    const std::size_t end = link.find('&');
    arguments.emplace_back(link.substr(0, end));
    if (arguments.back().find('=') == std::string::npos) {
      error = "\"" + arguments.back() + "\" in the link is not X=VALUE, such as T=31";
      return std::nullopt;
    }
    link.remove_prefix(end == std::string_view::npos ? link.size() : end + 1);
  }
  DesignRequest request;
  if (!ReadDesignRequest(arguments, false, request, error)) return std::nullopt;
  return request.base;
}

}  // namespace varlock
