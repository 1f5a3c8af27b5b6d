#include "store/recovery_copy.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "store/file_paths.hpp"
#include "store/text_file.hpp"

namespace varlock {

namespace {

constexpr std::string_view kStateFolder = "/varlock/recovery";
// Names past this are shortened to a hash and their end, within NAME_MAX
// with room for the temporary of WriteFileAtomically.
constexpr std::size_t kLongestCopyName = 200;
constexpr std::size_t kKeptEnd = 160;

// "/home/a/w.toml" as "%home%a%w.toml": "%" stands for "/", "%%" for "%".
std::string Escaped(const std::string& path) {
  std::string name;
  for (char ch : path) name += ch == '/' ? "%" : ch == '%' ? "%%" : std::string(1, ch);
  if (name.size() <= kLongestCopyName) return name;
  std::uint64_t hash = 14695981039346656037u;  // FNV-1a
  for (unsigned char ch : name) hash = (hash ^ ch) * 1099511628211u;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return std::string(hex) + "-" + name.substr(name.size() - kKeptEnd);
}

std::string StateFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') return std::string(state) + std::string(kStateFolder);
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') {
    return std::string(home) + "/.local/state" + std::string(kStateFolder);
  }
  return {};
}

bool MakeFolders(const std::string& folder, std::string& error) {
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      error = "cannot make " + part + ": " + std::strerror(errno);
      return false;
    }
    if (slash == std::string::npos) return true;
  }
}

}  // namespace

std::string RecoveryCopyPath(const std::string& path) {
  const std::string folder = StateFolder();
  if (folder.empty()) return {};
  return folder + "/" + Escaped(ResolvedPath(path));
}

bool KeepRecoveryCopy(const std::string& copy, std::string_view text, std::string& error) {
  const std::size_t slash = copy.rfind('/');
  if (!MakeFolders(copy.substr(0, slash), error)) return false;
  return WriteFileAtomically(copy, text, error);
}

void RemoveRecoveryCopy(const std::string& copy) {
  if (!copy.empty()) ::unlink(copy.c_str());
}

}  // namespace varlock
