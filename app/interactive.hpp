// The interactive program: opens the terminal, runs the design cycle until
// the program ends, hands the terminal back and returns the exit status.
#pragma once

#include <optional>
#include <string>

namespace varlock {

// Without a design file, the program from the title page. With one that
// holds a whole design, the design screen with that design at the command
// prompt; with a missing one or one without values, the title page. On Q the
// design is written back to the file.
int RunInteractive(const std::optional<std::string>& design_path);

}  // namespace varlock
