// The top of the program: the design cycle and the command loop.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "model/design_parameters.hpp"
#include "model/design_results.hpp"
#include "model/design_row.hpp"
#include "model/design_values.hpp"

namespace varlock {

// Sees each evaluated design and its results once the results panel and the
// command prompt show them: tests and fuzzers check the screen against them.
using EvaluationObserver = std::function<void(const DesignParameters&, const DesignResults&)>;

// Unsaved edits kept from an earlier run on the file: the values that run
// changed, applied onto the design the file holds now.
struct RecoveredEdits {
  std::array<std::optional<double>, kDesignValueCount> changed{};
  bool file_changed = false;  // the file was changed since those edits were made
};

// Sees the design on the screen as it was typed, each time its results show,
// and nothing once a new design begins on the title page: the web page keeps
// it in its address and sweeps it.
using TypedDesignObserver = std::function<void(const std::optional<TypedDesign>&)>;

// What a design file brings to a run. Designs are their typed values, as
// the entries took them: a file opens on the screen the same values typed
// would give, and what was typed is what goes back to the file.
struct DesignSession {
  std::optional<TypedDesign> start;       // the file's whole design
  std::vector<RecoveredEdits> recovered;  // offered back first, one after another
  // Asked at Q with the design to be saved: whether saving it would write
  // over a change made to the file on disk since it was read.
  std::function<bool(const TypedDesign&)> changed_on_disk;
  // A warning for the user, shown on the prompt line until a key is pressed,
  // before the first screen's own prompt (such as a file that cannot be saved).
  std::string notice;
};

// Where the user chose to save after a change on disk: over it, or beside it.
enum class SaveChoice { Overwrite, KeepBoth };

// How the program ended: its exit status (0 after Quit, 1 when the keys ran
// out or an unexpected error, 128 + N after signal N), a message for stderr
// once the terminal is handed back (may be empty), and the design.
struct ProgramOutcome {
  int status = 1;
  std::string message;
  std::optional<TypedDesign> design;   // the design that Quit left, if any
  std::optional<TypedDesign> unsaved;  // at any other end, the last whole design
  SaveChoice save = SaveChoice::Overwrite;
  std::vector<bool> recovered_used;  // the answers to the offers of recovered edits, in turn
};

// Runs the program on `console` until it ends: from the title page, or,
// given a whole design, on the design screen with that design evaluated, at
// the command prompt. Recovered edits are first shown on the design screen
// and offered, each in turn: used, they are applied onto the design;
// discarded, the run goes on as if there were none. After R, an end before
// the new design is whole leaves the last whole design as `unsaved`.
ProgramOutcome RunVarlock(Console& console, const DesignSession& session = {},
                          const EvaluationObserver& observer = {},
                          const TypedDesignObserver& typed_observer = {});

}  // namespace varlock
