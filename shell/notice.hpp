// A warning of the design-file session (a file that cannot be saved, a
// recovery folder refused), shown on the prompt line of the first screen
// before that screen's own prompt, where the user sees it.
#pragma once

#include <string>

#include "console/console.hpp"

namespace varlock {

// Shows `notice` on the prompt line and waits for any key; a notice too
// long for the line is shown in pieces, a key after each. Then empties it,
// so that it is shown once. Nothing when it is empty.
void ShowNotice(Console& console, std::string& notice);

}  // namespace varlock
