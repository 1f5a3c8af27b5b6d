// The commands of the command line, one row each: the name, its arguments,
// what it does, the options it takes and what runs it; an option is a row
// too, with its value and its help. `varlock --help`, each command's help,
// the usage in messages and the manual's test are made from these rows, so a
// new command or option is one more row and its line in the manual.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/output.hpp"

namespace varlock {

// One value that an option takes by name, with what it means.
struct OptionChoice {
  std::string name;
  std::string summary;  // empty where the name says it all
};

struct CommandOption {
  std::string_view name;     // "--format"
  std::string_view value{};  // how the help names its value: "FORMAT", "WATTS"; empty for a flag
  std::string_view summary;  // what it does, for the help
  // What its value may be, for the message when it is missing; empty when
  // `choices` say it.
  std::string_view takes{};
  // The values it takes by name, listed in its help; null for any value.
  std::vector<OptionChoice> (*choices)() = nullptr;
  std::string_view fallback{};             // the choice taken when it is not given
  const CommandOption* partner = nullptr;  // an option given with it or not at all
};

// "--limit WATTS", as usage and messages show an option; a flag alone.
std::string OptionUsage(const CommandOption& option);

// What the value of `option` may be: "text, csv or json", "a number of watts".
std::string OptionTakes(const CommandOption& option);

// A command as given: its arguments (FILE and X=VALUE) in order, and its
// options by name; of an option given again, the last counts, but for an
// option that may be given again, whose every value counts.
struct Invocation {
  std::vector<std::string> arguments;
  std::map<std::string, std::string, std::less<>> options;
  std::vector<std::pair<std::string, std::string>> in_order;  // every option as given

  void Give(std::string name, std::string value) {
    in_order.emplace_back(name, value);
    options[std::move(name)] = std::move(value);
  }

  const std::string* Option(std::string_view name) const {
    const auto found = options.find(name);
    return found == options.end() ? nullptr : &found->second;
  }

  std::vector<std::string> Values(std::string_view name) const {
    std::vector<std::string> values;
    for (const auto& [given, value] : in_order) {
      if (given == name) values.push_back(value);
    }
    return values;
  }
};

struct Command {
  std::string_view name;
  std::string_view arguments;                     // as its usage shows them: "[FILE] [X=VALUE ...]"
  std::string_view summary;                       // for the program's help: "evaluates one design"
  std::string_view description;                   // the paragraph of its own help
  std::span<const CommandOption* const> options;  // besides --help
  // Returns the exit status; `error` then holds one line, without the
  // program's and the command's name.
  int (*run)(const Invocation& invocation, int workers, Output& out, std::string& error);
};

extern const std::span<const Command> kCommands;

const Command* FindCommand(std::string_view name);

// "calc and sweep" with `last` " and ".
std::string CommandNames(std::string_view last);

}  // namespace varlock
