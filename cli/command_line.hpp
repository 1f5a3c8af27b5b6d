// The command line: `varlock COMMAND ...` for the commands of kCommands,
// `varlock --help` and `varlock --version`.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/output.hpp"

namespace varlock {

// Whether `arguments` (without the program's name) ask for the interactive
// program rather than the command line: none at all, one design FILE, or
// `-- FILE`. `design_path` is then the file, if any.
bool IsInteractive(const std::vector<std::string>& arguments,
                   std::optional<std::string>& design_path);

// Runs the command line on `arguments` (without the program's name), with
// `workers` threads for a sweep, writing results to `out`. Returns the exit
// status: 0; 1 when output or a file could not be written; 2 for bad input,
// before anything is written. `error` then holds one line for stderr.
int RunCommandLine(const std::vector<std::string>& arguments, int workers, Output& out,
                   std::string& error);

}  // namespace varlock
