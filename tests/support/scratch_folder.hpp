// A folder of its own for a test, removed with everything in it at the end;
// open to every user, so that an unprivileged child can work in it.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace varlock::testing {

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string name = (std::filesystem::temp_directory_path() / "varlock-test-XXXXXX").string();
    if (::mkdtemp(name.data()) != nullptr) path_ = name;
    ::chmod(path_.c_str(), 0777);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
      if (entry.is_directory()) ::chmod(entry.path().c_str(), 0777);
    }
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  std::string Write(const std::string& name, const std::string& text) const {
    return WriteTo(*this / name, text);
  }

  static std::string WriteTo(const std::string& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

  // Every name in the folder and below it.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
      names.insert(std::filesystem::relative(entry.path(), path_).string());
    }
    return names;
  }

 private:
  std::string path_;
};

inline std::string ReadWhole(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

}  // namespace varlock::testing
