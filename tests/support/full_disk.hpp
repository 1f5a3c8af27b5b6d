// A disk that fills up halfway: a child process whose files may grow to a
// few bytes only, so that the limit stays with the child.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>

namespace varlock::testing {

// Runs `write` in such a child; true when it reported failure with exactly
// `expected_error`.
inline bool FailsOnAFullDisk(const std::function<bool(std::string&)>& write,
                             const std::string& expected_error) {
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{16, 16};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string error;
    const bool written = write(error);
    ::_exit(!written && error == expected_error ? 0 : 1);
  }
  int status = 0;
  return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace varlock::testing
