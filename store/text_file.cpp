#include "store/text_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "text/utf8.hpp"

namespace varlock {

namespace {

std::string Reason(const std::string& path, int error_number) {
  return path + ": " + std::strerror(error_number);
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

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

FileRead ReadTextFile(const std::string& path, std::string& text, std::string& error) {
  text.clear();
  // O_NONBLOCK: a FIFO given by mistake is refused below instead of waiting.
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.get() < 0) {
    if (errno == ENOENT) return FileRead::Missing;
    error = Reason(path, errno);
    return FileRead::Refused;
  }
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) {
    error = Reason(path, errno);
    return FileRead::Refused;
  }
  if (S_ISDIR(status.st_mode)) {
    error = path + ": is a folder, not a design file";
    return FileRead::Refused;
  }
  if (!S_ISREG(status.st_mode)) {
    error = path + ": is not a regular file";
    return FileRead::Refused;
  }
  char buffer[8192];
  for (;;) {
    const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
    if (count < 0) {
      if (errno == EINTR) continue;
      error = Reason(path, errno);
      return FileRead::Refused;
    }
    if (count == 0) break;
    text.append(buffer, static_cast<std::size_t>(count));
    if (text.size() > kLargestTextFile) {
      error = path + ": larger than " + std::to_string(kLargestTextFile / 1024) +
              " KiB; a design file is a few hundred bytes";
      text.clear();
      return FileRead::Refused;
    }
  }
  if (text.find('\0') != std::string::npos || !IsUtf8(text)) {
    error = path + ": not a text file (NUL bytes or invalid UTF-8)";
    text.clear();
    return FileRead::Refused;
  }
  return FileRead::Read;
}

bool WriteFileAtomically(const std::string& path, std::string_view text, std::string& error) {
  // Renaming over a file needs only a writable folder; a file that its owner
  // made read-only is still not replaced.
  if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string temporary = folder + (folder.back() == '/' ? "" : "/") + "." + name + ".XXXXXX";
  Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
  if (file.get() < 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  // A new file takes the permissions of the one it replaces, or the usual
  // ones of a new file.
  struct stat old {};
  mode_t mode = 0666;
  if (::stat(path.c_str(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~mask;
  }
  bool written =
      ::fchmod(file.get(), mode) == 0 && WriteAll(file.get(), text) && ::fsync(file.get()) == 0;
  int error_number = errno;
  if (::close(file.release()) != 0 && written) {
    written = false;
    error_number = errno;
  }
  if (written && ::rename(temporary.c_str(), path.c_str()) != 0) {
    written = false;
    error_number = errno;
  }
  if (!written) {
    ::unlink(temporary.c_str());
    error = "cannot write " + path + ": " + std::strerror(error_number);
    return false;
  }
  // The rename itself is made durable with the folder.
  Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.get() >= 0) ::fsync(directory.get());
  return true;
}

}  // namespace varlock
