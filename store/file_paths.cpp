#include "store/file_paths.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace varlock {

namespace {

constexpr int kMostLinks = 40;  // as the kernel follows at most
constexpr std::string_view kTemporaryEnd = ".XXXXXX";

}  // namespace

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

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
    if (link.starts_with('/') || target.find('/') == std::string::npos) {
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

std::string LinkTarget(const std::string& path) {
  std::string target;
  int error_number = 0;
  FollowLinks(path, target, error_number);
  return target;
}

std::string ResolvedPath(const std::string& path) {
  std::string target;
  int error_number = 0;
  if (!FollowLinks(path, target, error_number)) target = path;
  char resolved[PATH_MAX];
  if (::realpath(FolderOf(target).c_str(), resolved) == nullptr) return target;
  const std::string folder(resolved);
  return folder + (folder.back() == '/' ? "" : "/") + NameOf(target);
}

std::string TemporaryBeside(const std::string& path) {
  const std::string folder = FolderOf(path);
  const std::string name = NameOf(path).substr(0, NAME_MAX - 1 - kTemporaryEnd.size());
  return (folder == "/" ? "" : folder) + "/." + name + std::string(kTemporaryEnd);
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

}  // namespace varlock
