#include "store/output_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace varlock {

namespace {

constexpr int kMostLinks = 40;  // as the kernel follows at most
// A temporary's name keeps this much of the target's, so that it stays
// within a name's 255 bytes.
constexpr std::size_t kNameKept = 200;

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path that `path` leads to through its symlinks, which need not exist.
// False when the links loop or cannot be read.
bool FollowLinks(const std::string& path, std::string& target, int& error_number) {
  target = path;
  for (int hops = 0; hops <= kMostLinks; ++hops) {
    struct stat status {};
    if (::lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return true;
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink(target.c_str(), buffer, sizeof buffer - 1);
    if (length < 0) {
      error_number = errno;
      return false;
    }
    const std::string link(buffer, static_cast<std::size_t>(length));
    if (link.starts_with('/')) {
      target = link;
    } else {
      target = FolderOf(target);
      target += '/';
      target += link;
    }
  }
  error_number = ELOOP;
  return false;
}

// The resolved folder of `path` and its name: one spelling for one place.
std::string Canonical(const std::string& path) {
  std::string target;
  int error_number = 0;
  if (!FollowLinks(path, target, error_number)) target = path;
  char* folder = ::realpath(FolderOf(target).c_str(), nullptr);
  if (folder == nullptr) return target;
  std::string canonical = std::string(folder) + "/" + NameOf(target);
  std::free(folder);
  return canonical;
}

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

OutputFile::~OutputFile() {
  if (kind_ == Kind::Stream || kind_ == Kind::Replacement) ::close(fd_);
  if (kind_ == Kind::Replacement) ::unlink(temporary_.c_str());
}

std::string OutputFile::Failed(int error_number) const {
  return "cannot write " + path_ + ": " + std::strerror(error_number);
}

bool OutputFile::Open(const std::string& path, std::string& error) {
  path_ = path;
  if (path == "-") {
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
  temporary_ = FolderOf(target_) + "/." + NameOf(target_).substr(0, kNameKept) + ".XXXXXX";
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
  if (a == "-" || b == "-") return false;
  struct stat first {};
  struct stat second {};
  if (::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0) {
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  }
  return Canonical(a) == Canonical(b);
}

}  // namespace varlock
