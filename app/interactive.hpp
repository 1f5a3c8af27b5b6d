// The interactive program: opens the terminal, runs the design cycle until
// the program ends, hands the terminal back and returns the exit status.
#pragma once

#include <optional>
#include <string>

namespace varlock {

// Without a design file, the program from the title page. With one that
// holds a whole design, the design screen with that design at the command
// prompt; with a missing one or one without values, the title page. On Q a
// design that changed is saved back to the file (only its changed values
// rewritten), never over a change made on disk without asking; a signal
// or a lost terminal keeps unsaved edits in a recovery copy, offered back
// by the next run on the file; Ctrl-C ends without saving.
int RunInteractive(const std::optional<std::string>& design_path);

}  // namespace varlock
