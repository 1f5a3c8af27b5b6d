// Runs a piece of a test in a child process that folder permissions bind:
// as root, the child drops to the unprivileged user "nobody" first, since
// root may write into any folder. The child's exit status and what it wrote
// to `report` come back to the test.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

namespace varlock::testing {

struct ChildOutcome {
  int status = -1;  // the child's exit status, or -1 when it did not exit
  std::string report;
};

inline ChildOutcome RunUnprivileged(const std::function<int(std::string& report)>& piece) {
  constexpr uid_t kNobody = 65534;
  int channel[2];
  if (::pipe(channel) != 0) return {};
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
      ::_exit(125);
    }
    std::string report;
    const int status = piece(report);
    for (std::size_t done = 0; done < report.size();) {
      const ssize_t written = ::write(channel[1], report.data() + done, report.size() - done);
      if (written <= 0) break;
      done += static_cast<std::size_t>(written);
    }
    ::_exit(status);
  }
  ::close(channel[1]);
  ChildOutcome outcome;
  char buffer[4096];
  for (ssize_t count; (count = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
    outcome.report.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(channel[0]);
  int wait_status = 0;
  if (child > 0 && ::waitpid(child, &wait_status, 0) == child && WIFEXITED(wait_status)) {
    outcome.status = WEXITSTATUS(wait_status);
  }
  return outcome;
}

}  // namespace varlock::testing
