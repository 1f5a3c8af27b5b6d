#include "store/output_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "store/file_paths.hpp"

namespace varlock {

namespace {}  // namespace

OutputFile::~OutputFile() {
  if (kind_ == Kind::Stream || kind_ == Kind::Replacement) ::close(fd_);
  if (kind_ == Kind::Replacement) ::unlink(temporary_.c_str());
}

std::string OutputFile::Failed(int error_number) const {
  return "cannot write " + path_ + ": " + std::strerror(error_number);
}

bool OutputFile::Open(const std::string& path, std::string& error) {
  path_ = path;
  if (path == kStandardStream) {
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
  if (closed != 0 || ::rename(temporary_.c_str(), target_.c_str()) != 0) {
    error = Failed(errno);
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

bool SameFile(const std::string& a, const std::string& b) {
  if (a == kStandardStream || b == kStandardStream) return false;
  struct stat first {};
  struct stat second {};
  if (::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0) {
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  }
  return ResolvedPath(a) == ResolvedPath(b);
}

}  // namespace varlock
