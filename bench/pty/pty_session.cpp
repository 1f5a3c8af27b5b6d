/*
 * Runs one program as the child of a forkpty terminal and keeps a screen model in step with what
 * it writes. Output enters through ReadOnce, which times and counts it, feeds the model and sends
 * the model's replies back; the waiting methods are loops around it that differ in when they stop.
 * Nothing reads in the background, so the model and the byte count stand still between calls. Once
 * the child is reaped pid_ is -1, and once ended_ is set no more is read.
 */
#include "pty_session.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

extern char** environ;

namespace varlock::bench {

namespace {

// The environment of the program: ours, but for the terminal type, the
// locale and any size that would override the window's.
std::vector<std::string> ChildEnvironment() {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text = *entry;
    const std::string_view name = text.substr(0, text.find('='));
    // Left out here and appended below, since a name listed twice would leave it to the program's
    // lookup which value counts.
    if (name == "TERM" || name == "LINES" || name == "COLUMNS" || name == "LANG" ||
        name.starts_with("LC_")) {
      continue;
    }
    entries.emplace_back(text);
  }
  entries.emplace_back("TERM=xterm-256color");
  entries.emplace_back("LANG=C.UTF-8");
  entries.emplace_back("LC_ALL=C.UTF-8");
  return entries;
}

// 1.5 s becomes 1 s and 500,000,000 ns. A negative duration would give fields that ppoll rejects,
// so ReadOnce raises it to zero first.
timespec ToTimespec(Clock::duration duration) {
  const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(duration).count();
  return timespec{static_cast<time_t>(nanoseconds / 1'000'000'000),
                  static_cast<long>(nanoseconds % 1'000'000'000)};
}

}  // namespace

PtySession::PtySession(const std::string& program, int columns, int rows) : screen_(columns, rows) {
  // Prepared before the fork: the child only calls async-signal-safe functions.
  std::vector<std::string> environment = ChildEnvironment();
  // These pointers lead into the strings of `environment`, which must stay unchanged until the
  // exec.
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string path = program;
  std::array<char*, 2> argv{path.data(), nullptr};

  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  // Taken before the fork, so that a start-up time includes fork and exec. With both times equal,
  // the elapsed time is zero until output arrives.
  started_ = Clock::now();
  last_arrival_ = started_;
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
  if (pid_ == 0) {
    // execve returns only when it fails. _exit then skips the exit handlers and stdio buffers
    // copied from the parent, and the failure shows as exit status 127 in Finish.
    execve(path.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  // Programs started later must not hold this terminal open.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
}

PtySession::~PtySession() {
  // Finish sets pid_ to -1 after reaping, so a number the system may have reused is not signalled
  // here; kill with -1 would reach far more than one process.
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

void PtySession::Send(std::string_view keys) {
  while (!keys.empty()) {
    const ssize_t written = write(master_, keys.data(), keys.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) throw std::runtime_error(std::string("write: ") + std::strerror(errno));
    keys.remove_prefix(static_cast<std::size_t>(written));
  }
}

// False can mean silence, an interrupting signal or the end of output, so callers check ended_ and
// the clock themselves.
bool PtySession::ReadOnce(Clock::duration timeout) {
  if (ended_) return false;
  pollfd fd{master_, POLLIN, 0};
  const timespec wait =
      ToTimespec(timeout < Clock::duration::zero() ? Clock::duration::zero() : timeout);
  const int ready = ppoll(&fd, 1, &wait, nullptr);
  if (ready < 0 && errno == EINTR) return false;
  if (ready < 0) throw std::runtime_error(std::string("ppoll: ") + std::strerror(errno));
  if (ready == 0) return false;
  std::array<char, 65536> buffer;
  const ssize_t count = read(master_, buffer.data(), buffer.size());
  if (count <= 0) {
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) return false;
    ended_ = true;  // EIO: every process holding the terminal has closed it
    return false;
  }
  // Stamped before the model interprets the bytes, so that its work does not count in measured
  // times.
  last_arrival_ = Clock::now();
  bytes_ += static_cast<std::size_t>(count);
  screen_.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(count)));
  // A program that asks for the cursor position may wait for the answer before it writes more.
  const std::string replies = screen_.TakeReplies();
  if (!replies.empty()) Send(replies);
  return true;
}

bool PtySession::WaitFor(const std::function<bool(const VtScreen&)>& done,
                         Clock::duration timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  // Tested before any read, so a screen that already fits succeeds at once, even after the end of
  // output. It is tested again after each read, so LastArrival then tells when the completing
  // bytes came.
  while (!done(screen_)) {
    if (ended_) return false;
    const Clock::time_point now = Clock::now();
    if (now >= deadline) return false;
    ReadOnce(deadline - now);
  }
  return true;
}

bool PtySession::Settle(Clock::duration silence, Clock::duration timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  const std::size_t before = bytes_;
  for (;;) {
    const Clock::time_point now = Clock::now();
    if (now >= deadline) return false;
    // Until the first new byte the whole remaining time may pass; after it only `silence`. With
    // 300 ms and 10 s, output at 2.0 s and 2.2 s settles at about 2.5 s.
    const Clock::duration wait = bytes_ == before ? deadline - now : silence;
    if (!ReadOnce(std::min(wait, deadline - now))) {
      if (ended_) return true;
      // Checked by the clock, because ReadOnce also returns false early when a signal interrupts
      // it.
      if (bytes_ != before && Clock::now() - last_arrival_ >= silence) return true;
    }
  }
}

// There is no overall limit: each arrival starts the silence anew.
void PtySession::Quiet(Clock::duration silence) {
  while (ReadOnce(silence)) {
  }
}

void PtySession::Drain() {
  while (ReadOnce(Clock::duration::zero())) {
  }
}

void PtySession::Resize(int columns, int rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  // Output already waiting was written for the old size, so the model takes it in first. The model
  // then changes before the ioctl, so that the repaint prompted by SIGWINCH meets the new size.
  Drain();
  screen_.Resize(columns, rows);
  if (ioctl(master_, TIOCSWINSZ, &size) != 0) {
    throw std::runtime_error(std::string("TIOCSWINSZ: ") + std::strerror(errno));
  }
}

// Call it before Finish: after that pid_ is -1 and there is no such entry in /proc.
long PtySession::PeakResidentFromProc() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  }
  return -1;
}

ExitReport PtySession::Finish(Clock::duration timeout) {
  ExitReport report;
  const Clock::time_point deadline = Clock::now() + timeout;
  for (;;) {
    int status = 0;
    rusage usage{};
    // WNOHANG lets the loop go on reading between checks; wait4 also gives the resource usage of
    // this one child.
    const pid_t done = wait4(pid_, &status, WNOHANG, &usage);
    if (done == pid_) {
      report.exited = true;
      report.status = status;
      report.peak_resident_kib = usage.ru_maxrss;
      pid_ = -1;
      break;
    }
    // `exited` stays false here, which tells a killed program from one that ended by itself,
    // though status and peak are filled in for both.
    if (Clock::now() >= deadline) {
      kill(pid_, SIGKILL);
      wait4(pid_, &status, 0, &usage);
      report.status = status;
      report.peak_resident_kib = usage.ru_maxrss;
      pid_ = -1;
      break;
    }
    // Keep reading, so that the program never blocks on a full terminal.
    if (!ReadOnce(std::chrono::milliseconds(2)) && ended_) {
      // After the end of output ReadOnce returns at once, and without this pause the loop would
      // spin until the child can be reaped.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  // The last output may still lie in the terminal when the child is reaped.
  Drain();
  return report;
}

}  // namespace varlock::bench
