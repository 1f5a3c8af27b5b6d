#include "web/design_link.hpp"

#include <array>
#include <vector>

#include "cli/design_request.hpp"
#include "model/design_values.hpp"
#include "text/shortest_number.hpp"

namespace varlock {

namespace {

// The ends of the command line's messages that speak of its arguments and
// files, and what a link says instead.
struct LinkWording {
  std::string_view command_line;
  std::string_view link;
};
constexpr std::array<LinkWording, 3> kLinkWordings{{
    {"; give them as X=VALUE or in a design FILE", "; add them to the link as X=VALUE"},
    {"; give it as X=VALUE or in a design FILE", "; add it to the link as X=VALUE"},
    {": calc evaluates one design; varlock sweep steps a value",
     ": a link holds one design; the sweep panel steps a value"},
}};

void WordForALink(std::string& error) {
  for (const LinkWording& wording : kLinkWordings) {
    if (error.ends_with(wording.command_line)) {
      error.replace(error.size() - wording.command_line.size(), std::string::npos, wording.link);
      return;
    }
  }
}

}  // namespace

std::string DesignLink(const TypedDesign& typed) {
  std::string link;
  for (std::size_t i = 0; i < kDesignValues.size(); ++i) {
    if (!link.empty()) link += '&';
    link += kDesignValues[i].letter;
    link += '=';
    AppendShortest(link, typed[i]);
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
  if (!ReadDesignRequest(arguments, false, request, error)) {
    WordForALink(error);
    return std::nullopt;
  }
  return request.base;
}

}  // namespace varlock
