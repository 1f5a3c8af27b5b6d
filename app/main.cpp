// VARLOCK: without arguments, or with a design file, the interactive
// program; with a command, the command line.
#include <optional>
#include <string>

#include "app/interactive.hpp"

int main(int argc, char** argv) {
  if (argc == 1) return varlock::RunInteractive(std::nullopt);
  return varlock::RunInteractive(std::string(argv[1]));
}
