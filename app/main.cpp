// VARLOCK: without arguments, or with a design file, the interactive
// program; with a command or an option, the command line.
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "app/interactive.hpp"
#include "cli/command_line.hpp"
#include "cli/output.hpp"
#include "sweep/usable_cores.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  std::optional<std::string> design_path;
  if (varlock::IsInteractive(arguments, design_path)) return varlock::RunInteractive(design_path);
  // Whatever fails on the way ends in one line and status 1, never an abort.
  try {
    varlock::StandardOutput out;
    std::string error;
    const int status = varlock::RunCommandLine(arguments, varlock::UsableCores(), out, error);
    if (!error.empty()) std::fprintf(stderr, "%s\n", error.c_str());
    return status;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "varlock: stopped: %s\n", failure.what());
  } catch (...) {
    std::fprintf(stderr, "varlock: stopped by an unexpected failure\n");
  }
  return 1;
}
