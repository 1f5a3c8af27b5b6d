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
  if (argc == 1) return varlock::RunInteractive(std::nullopt);
  if (argc == 2 && !varlock::IsCommandLine(argv[1])) {
    return varlock::RunInteractive(std::string(argv[1]));
  }
  // Whatever fails on the way ends in one line and status 1, never an abort.
  try {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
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
