// One program running on a pseudo-terminal of its own, with the screen model
// of what the terminal shows. Keys go to the program's input; every output
// byte is counted and fed to the model.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "vt_screen.hpp"

namespace varlock::bench {

using Clock = std::chrono::steady_clock;

struct ExitReport {
  bool exited = false;  // on its own, within the time allowed
  int status = 0;       // as from wait4
  long peak_resident_kib = 0;
};

class PtySession {
 public:
  // Starts `program` without arguments on a new pseudo-terminal of the given
  // size, with TERM=xterm-256color and a UTF-8 locale. Throws on failure.
  PtySession(const std::string& program, int columns, int rows);
  // Kills the program if it still runs.
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Just before the fork.
  Clock::time_point Started() const { return started_; }
  // When the last output bytes arrived.
  Clock::time_point LastArrival() const { return last_arrival_; }
  std::size_t BytesReceived() const { return bytes_; }
  const VtScreen& Screen() const { return screen_; }
  bool OutputEnded() const { return ended_; }

  void Send(std::string_view keys);
  // Reads output until `done` holds; false after `timeout` or at the end of output.
  bool WaitFor(const std::function<bool(const VtScreen&)>& done, Clock::duration timeout);
  // Reads output until some has arrived and then none for `silence`; false
  // after `timeout`. True at the end of output.
  bool Settle(Clock::duration silence, Clock::duration timeout);
  // Reads output until none has arrived for `silence`, output or not.
  void Quiet(Clock::duration silence);
  // Reads what has arrived, without waiting.
  void Drain();
  // Changes the window size; the program gets SIGWINCH.
  void Resize(int columns, int rows);
  // The high-water mark of resident memory of the running program, from
  // /proc, in KiB; -1 when unknown.
  long PeakResidentFromProc() const;
  // Waits for the program to end, reading its output meanwhile; kills it
  // after `timeout`.
  ExitReport Finish(Clock::duration timeout);

 private:
  // Waits up to `timeout` for output and reads it; true when bytes came.
  bool ReadOnce(Clock::duration timeout);

  VtScreen screen_;
  int master_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  std::size_t bytes_ = 0;
  Clock::time_point started_;
  Clock::time_point last_arrival_;
};

}  // namespace varlock::bench
