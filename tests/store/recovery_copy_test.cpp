#include "store/recovery_copy.hpp"

#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/scratch_folder.hpp"

namespace varlock {
namespace {

using testing::ReadWhole;
using testing::ScratchFolder;

// Sets an environment variable for one test, putting back what was there.
class Variable {
 public:
  Variable(const char* name, const char* value) : name_(name) {
    if (const char* before = std::getenv(name)) before_ = before;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~Variable() {
    if (before_) {
      ::setenv(name_, before_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> before_;
};

TEST(RecoveryCopyPath, IsInTheStateFolderNamedByTheAbsolutePath) {
  ScratchFolder folder;
  folder.Write("station%1.toml", "");
  char real[PATH_MAX];
  ASSERT_NE(::realpath(folder.path().c_str(), real), nullptr);
  std::string escaped;
  for (char ch : std::string(real) + "/station%1.toml") {
    escaped += ch == '/' ? "%" : ch == '%' ? "%%" : std::string(1, ch);
  }
  {
    const Variable state("XDG_STATE_HOME", "/state");
    EXPECT_EQ(RecoveryCopyPath(folder / "station%1.toml"), "/state/varlock/recovery/" + escaped);
  }
  const Variable state("XDG_STATE_HOME", nullptr);
  {
    const Variable home("HOME", "/home/someone");
    EXPECT_EQ(RecoveryCopyPath(folder / "station%1.toml"),
              "/home/someone/.local/state/varlock/recovery/" + escaped);
  }
  const Variable home("HOME", nullptr);
  EXPECT_EQ(RecoveryCopyPath(folder / "station%1.toml"), "");
}

TEST(RecoveryCopyPath, ALongPathStillGivesAName) {
  const Variable state("XDG_STATE_HOME", "/state");
  const std::string a = RecoveryCopyPath("/" + std::string(240, 'a') + "/x.toml");
  const std::string b = RecoveryCopyPath("/" + std::string(240, 'b') + "/x.toml");
  const std::string prefix = "/state/varlock/recovery/";
  EXPECT_LE(a.size() - prefix.size(), 200u);
  EXPECT_NE(a, b);
}

TEST(KeepRecoveryCopy, MakesItsFoldersForTheUserAlone) {
  ScratchFolder folder;
  const Variable state("XDG_STATE_HOME", folder.path().c_str());
  const std::string copy = RecoveryCopyPath("/designs/station.toml");
  std::string error;
  ASSERT_TRUE(KeepRecoveryCopy(copy, "T = 31\n", error)) << error;
  EXPECT_EQ(ReadWhole(copy), "T = 31\n");
  struct stat status {};
  ASSERT_EQ(::stat((folder / "varlock/recovery").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  ASSERT_TRUE(KeepRecoveryCopy(copy, "T = 32\n", error)) << error;
  EXPECT_EQ(ReadWhole(copy), "T = 32\n");
  RemoveRecoveryCopy(copy);
  EXPECT_NE(::access(copy.c_str(), F_OK), 0);
}

}  // namespace
}  // namespace varlock
