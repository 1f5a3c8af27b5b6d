// A fixed round of keys that brings a program back to where it began, such
// as "F", "136", Enter, "F", "137", Enter. The first round learns what the
// terminal shows once each step has settled; later rounds wait for exactly
// that screen and time the steps marked as timed, from the write of their
// keys to the arrival of the bytes that complete the screen.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pty_session.hpp"
#include "vt_screen.hpp"

namespace varlock::bench {

struct KeyStep {
  std::string keys;
  bool timed = false;
};

class KeyCycle {
 public:
  // `complete` tells, for a timed step, that the screen learned is the one
  // wanted (the next command prompt), so that a slow screen is not taken
  // for a settled one.
  KeyCycle(PtySession& session, std::string name, std::vector<KeyStep> steps,
           std::function<bool(const VtScreen&)> complete);

  // Runs steps up to and including the next timed one.
  void NextTimed();
  // Forgets what was measured so far (after a warm-up).
  void Forget();
  // Counts the output of the last timed step up to now.
  void Close();

  bool Learned() const;
  // The screen after the last step run.
  const Snapshot& Current() const;
  // One entry per timed step measured.
  const std::vector<double>& Microseconds() const { return microseconds_; }
  const std::vector<std::size_t>& Bytes() const { return bytes_; }

 private:
  void Next();
  void CountPending();

  PtySession& session_;
  std::string name_;
  std::vector<KeyStep> steps_;
  std::function<bool(const VtScreen&)> complete_;
  std::vector<std::optional<Snapshot>> expected_;
  std::size_t next_ = 0;
  std::size_t last_ = 0;
  // A timed step's output runs until the next keys are sent.
  bool pending_ = false;
  std::size_t pending_from_ = 0;
  std::vector<double> microseconds_;
  std::vector<std::size_t> bytes_;
};

// The rows of what the terminal shows, for a message.
std::string Picture(const VtScreen& screen);
// The first cells in which the terminal differs from `shot`, for a message.
std::string Differences(const VtScreen& screen, const Snapshot& shot);

}  // namespace varlock::bench
