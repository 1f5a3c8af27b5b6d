#include "store/file_paths.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace varlock {

namespace {

constexpr int kMostLinks = 40;  // as the kernel follows at most
constexpr std::string_view kTemporaryEnd = ".XXXXXX";
constexpr std::string_view kOldTextEnd = ".old-XXXXXX";

// "." + the name of `path`, cut to leave room for `end`.
std::string HiddenStart(const std::string& path, std::string_view end) {
  return "." + NameOf(path).substr(0, NAME_MAX - 1 - end.size());
}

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
  if (!target.starts_with('/')) {
    char here[PATH_MAX];
    if (::getcwd(here, sizeof here) == nullptr) return target;
    target = std::string(here) + "/" + target;
  }
  // The folders that exist resolved, the rest of the path taken as written
  // with its "." and ".." worked out: the same spelling once they exist.
  std::vector<std::string> rest;
  std::string folder = FolderOf(target);
  rest.push_back(NameOf(target));
  char resolved[PATH_MAX];
  while (::realpath(folder.c_str(), resolved) == nullptr) {
    if (folder == "/") return target;
    rest.push_back(NameOf(folder));
    folder = FolderOf(folder);
  }
  std::vector<std::string> parts;
  for (std::string_view left(resolved); !left.empty();) {
    const std::size_t slash = left.find('/');
    if (slash != 0) parts.emplace_back(left.substr(0, slash));
    left.remove_prefix(slash == std::string_view::npos ? left.size() : slash + 1);
  }
  for (auto name = rest.rbegin(); name != rest.rend(); ++name) {
    if (*name == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!name->empty() && *name != ".") {
      parts.push_back(*name);
    }
  }
  std::string absolute;
  for (const std::string& part : parts) absolute += "/" + part;
  return absolute.empty() ? "/" : absolute;
}

std::string TemporaryBeside(const std::string& path) {
  const std::string folder = FolderOf(path);
  return (folder == "/" ? "" : folder) + "/" + HiddenStart(path, kTemporaryEnd) +
         std::string(kTemporaryEnd);
}

std::string OldTextBeside(const std::string& path) {
  const std::string folder = FolderOf(path);
  return (folder == "/" ? "" : folder) + "/" + HiddenStart(path, kOldTextEnd) +
         std::string(kOldTextEnd);
}

bool IsOldTextOf(const std::string& path, std::string_view name) {
  const std::string start = HiddenStart(path, kOldTextEnd) + ".old-";
  return name.size() == start.size() + 6 && name.starts_with(start);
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
