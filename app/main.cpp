// VARLOCK: without arguments, or with a design file, the interactive
// program; with a command or an option, the command line.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.hpp"
#include "app/interactive.hpp"
#include "sweep/ordered_chunks.hpp"
#include "cli/output.hpp"

int main(int argc, char** argv) {
  if (argc == 1) return varlock::RunInteractive(std::nullopt);
  if (argc == 2 && !varlock::IsCommandLine(argv[1])) {
    return varlock::RunInteractive(std::string(argv[1]));
  }
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  varlock::StandardOutput out;
  std::string error;
  const int status = varlock::RunCommandLine(arguments, varlock::UsableCores(), out, error);
  if (!error.empty()) std::fprintf(stderr, "%s\n", error.c_str());
  return status;
}
