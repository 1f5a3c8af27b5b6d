#include "store/output_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "store/file_paths.hpp"

namespace varlock {

namespace {

constexpr std::string_view kStandardOutputNames[] = {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"};

// The temporaries of open outputs, for a signal handler to remove: the
// names of the few outputs a command has open at once, each slot taken
// and given back whole.
constexpr std::size_t kMostOpen = 8;
std::atomic<const char*> open_temporaries[kMostOpen];

void Track(const char* name) {
  for (std::atomic<const char*>& slot : open_temporaries) {
    const char* empty = nullptr;
    if (slot.compare_exchange_strong(empty, name)) return;
  }
}

void Untrack(const char* name) {
  for (std::atomic<const char*>& slot : open_temporaries) {
    const char* held = name;
    if (slot.compare_exchange_strong(held, nullptr)) return;
  }
}

extern "C" void RemoveTemporariesAndEnd(int number) {
  for (std::atomic<const char*>& slot : open_temporaries) {
    if (const char* name = slot.exchange(nullptr)) ::unlink(name);
  }
  std::signal(number, SIG_DFL);
  std::raise(number);
}

void RemoveTemporariesOnSignals() {
  for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction action {};
    if (::sigaction(number, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) continue;
    action = {};
    action.sa_handler = RemoveTemporariesAndEnd;
    sigemptyset(&action.sa_mask);
    ::sigaction(number, &action, nullptr);
  }
}

}  // namespace

OutputFile::~OutputFile() {
  if (kind_ == Kind::Stream || kind_ == Kind::Replacement) ::close(fd_);
  if (kind_ == Kind::Replacement) {
    Untrack(temporary_.c_str());
    ::unlink(temporary_.c_str());
  }
}

std::string OutputFile::Failed(int error_number) const {
  return "cannot write " + path_ + ": " + std::strerror(error_number);
}

bool OutputFile::Open(const std::string& path, std::string& error) {
  path_ = path;
  if (NamesStandardOutput(path)) {
    kind_ = Kind::StandardOutput;
    fd_ = STDOUT_FILENO;
    return true;
  }
  int error_number = 0;
  if (!FollowLinks(path, target_, error_number)) {
    error = Failed(error_number);
    return false;
  }
  struct stat status {};
  const bool exists = ::stat(target_.c_str(), &status) == 0;
  if (exists && S_ISDIR(status.st_mode)) {
    error = "cannot write " + path + ": is a folder";
    return false;
  }
  if (exists && !S_ISREG(status.st_mode)) {
    // A device or a FIFO takes the text as it comes; it is never replaced.
    fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) {
      error = Failed(errno);
      return false;
    }
    kind_ = Kind::Stream;
    return true;
  }
  // Renaming over a file needs only a writable folder; a file that its
  // owner made read-only is still not replaced.
  if (exists && ::access(target_.c_str(), W_OK) != 0) {
    error = Failed(errno);
    return false;
  }
  temporary_ = TemporaryBeside(target_);
  fd_ = ::mkostemp(temporary_.data(), O_CLOEXEC);
  if (fd_ < 0) {
    error = Failed(errno);
    return false;
  }
  kind_ = Kind::Replacement;
  static const bool handled = (RemoveTemporariesOnSignals(), true);
  (void)handled;
  Track(temporary_.c_str());
  // The new file takes the mode and owner of the one it replaces, or the
  // usual mode of a new file.
  mode_t mode = 0666;
  if (exists) {
    mode = status.st_mode & 07777;
    if (status.st_uid != ::geteuid() || status.st_gid != ::getegid()) {
      (void)::fchown(fd_, status.st_uid, status.st_gid);
    }
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~mask;
  }
  if (::fchmod(fd_, mode) != 0) {
    error = Failed(errno);
    return false;
  }
  return true;
}

bool OutputFile::Write(std::string_view text, std::string& error) {
  if (kind_ == Kind::None) {
    error = "cannot write " + path_ + ": not open";
    return false;
  }
  if (!WriteAll(fd_, text)) {
    error = kind_ == Kind::StandardOutput ? std::string("standard output: ") + std::strerror(errno)
                                          : Failed(errno);
    return false;
  }
  return true;
}

bool OutputFile::Commit(std::string& error) {
  if (kind_ != Kind::Replacement) return kind_ != Kind::None;
  if (::fsync(fd_) != 0) {
    error = Failed(errno);
    return false;
  }
  const int closed = ::close(fd_);
  fd_ = -1;
  kind_ = Kind::None;
  const bool renamed = closed == 0 && ::rename(temporary_.c_str(), target_.c_str()) == 0;
  const int error_number = errno;
  Untrack(temporary_.c_str());
  if (!renamed) {
    error = Failed(error_number);
    ::unlink(temporary_.c_str());
    return false;
  }
  // The rename itself is made durable with the folder.
  const int folder = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}

bool NamesStandardOutput(const std::string& path) {
  return path == kStandardStream ||
         std::find(std::begin(kStandardOutputNames), std::end(kStandardOutputNames), path) !=
             std::end(kStandardOutputNames);
}

bool SameFile(const std::string& input, const std::string& output) {
  if (NamesStandardOutput(output)) return false;
  struct stat first {};
  struct stat second {};
  // Standard input behind "-" can be written over only when it is a file.
  const bool read_exists = input == kStandardStream
                               ? ::fstat(STDIN_FILENO, &first) == 0 && S_ISREG(first.st_mode)
                               : ::stat(input.c_str(), &first) == 0;
  if (read_exists && ::stat(output.c_str(), &second) == 0) {
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  }
  return input != kStandardStream && ResolvedPath(input) == ResolvedPath(output);
}

}  // namespace varlock
