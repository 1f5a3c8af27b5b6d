// The commands of the command line, one row each: the name, the options it
// takes, its help and what runs it. A new command is one more row.
#pragma once

#include <array>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/output.hpp"

namespace varlock {

struct CommandOption {
  std::string_view name;   // "--format"
  std::string_view value;  // how the usage names its value: "F", "WATTS"; empty for a flag
  std::string (*takes)();  // what its value may be, for the message when it is missing;
                           // null for a flag, which takes none
};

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
  std::span<const CommandOption* const> options;  // besides --help
  std::string (*help)();
  // Returns the exit status; `error` then holds one line, without the
  // program's and the command's name.
  int (*run)(const Invocation& invocation, int workers, Output& out, std::string& error);
};

extern const std::array<Command, 3> kCommands;

const Command* FindCommand(std::string_view name);

// "calc and sweep" with `last` " and ".
std::string CommandNames(std::string_view last);

}  // namespace varlock
