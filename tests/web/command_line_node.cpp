// The command line of the page's build, run under node: the same library the
// page's sweep and command run on, behind a main like the program's, so that
// its output can be compared byte for byte with the native `varlock`.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "cli/command_line.hpp"
#include "cli/output.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  try {
    varlock::StandardOutput out;
    std::string error;
    const int status = varlock::RunCommandLine(arguments, 1, out, error);
    if (!error.empty()) std::fprintf(stderr, "%s\n", error.c_str());
    return status;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "varlock: stopped: %s\n", failure.what());
  }
  return 1;
}
