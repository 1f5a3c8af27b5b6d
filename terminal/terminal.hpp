// The real terminal behind the console: it shows the screen in memory on the
// terminal of standard input and output and reads keys from it. It is the
// only part of the program that talks to the terminal (through ncursesw).
#pragma once

#include <memory>
#include <string>

#include "console/console.hpp"

namespace varlock {

class Terminal : public KeyInput {
 public:
  // Takes over the terminal. Refuses, leaving the terminal untouched, when
  // standard input or output is not a terminal or its type is unknown or
  // cannot place the cursor: then returns null and sets `refusal` to one line
  // for stderr. Only one Terminal can be open at a time.
  static std::unique_ptr<Terminal> Open(std::string& refusal);

  // Closes the terminal if it is still open.
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Paints `screen` (only what changed), puts the cursor at its cursor and
  // waits for one key. On a terminal smaller than 80 x 25 it shows a notice
  // instead and ignores keys until it is enlarged. Yields the end of input
  // when the terminal is gone; throws ProgramEnd{128 + signal} after SIGINT,
  // SIGTERM, SIGHUP or SIGQUIT.
  Key NextKey(const Screen& screen) override;

  // Hands the terminal back as it was found: modes, echo, visible cursor,
  // colours and the normal screen. With `clear_screen` (after Quit) the
  // normal screen is then cleared light grey on black, cursor top-left.
  // Only the first call has an effect.
  void Close(bool clear_screen);

 private:
  struct State;
  explicit Terminal(std::unique_ptr<State> state);

  std::unique_ptr<State> state_;
};

}  // namespace varlock
