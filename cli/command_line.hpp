// The command line: varlock calc, varlock sweep, --help and --version.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/output.hpp"

namespace varlock {

// Whether `varlock ARGUMENT ...` is for the command line rather than the
// interactive program on a design file.
bool IsCommandLine(std::string_view first_argument);

// Runs the command line on `arguments` (without the program's name), with
// `workers` threads for a sweep, writing results to `out`. Returns the exit
// status: 0; 1 when output or a file could not be written; 2 for bad input,
// before anything is written. `error` then holds one line for stderr.
int RunCommandLine(const std::vector<std::string>& arguments, int workers, Output& out,
                   std::string& error);

}  // namespace varlock
