// What `varlock --help` and `varlock COMMAND --help` print, made from the
// tables of commands, options and formats.
#pragma once

#include <string>

#include "cli/commands.hpp"

namespace varlock {

std::string ProgramHelp();
std::string CommandHelp(const Command& command);

// "varlock calc [FILE] [X=VALUE ...] [--format FORMAT] ...", wrapped as the
// help shows it.
std::string CommandUsage(const Command& command);

}  // namespace varlock
