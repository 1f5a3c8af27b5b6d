// The page's keyboard and terminal widget behind the console: before each
// key it shows the screen in the widget, then the program sleeps until the
// page hands it a key (emscripten's ASYNCIFY unwinds and rewinds the stack).
#pragma once

#include "console/console.hpp"

namespace varlock {

class PageKeys : public KeyInput {
 public:
  Key NextKey(const Screen& screen) override;
};

}  // namespace varlock
