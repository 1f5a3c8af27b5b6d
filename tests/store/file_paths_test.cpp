#include "store/file_paths.hpp"

#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/scratch_folder.hpp"

namespace varlock {
namespace {

using testing::ScratchFolder;

// One spelling for one place: relative or absolute, through links, and with
// folders that do not exist yet, as they will be spelt once they do.
TEST(ResolvedPath, IsAbsoluteWhetherTheFoldersExistOrNot) {
  ScratchFolder scratch;
  char real[PATH_MAX];
  ASSERT_NE(::realpath(scratch.path().c_str(), real), nullptr);
  const std::string here(real);
  ASSERT_EQ(::mkdir((scratch / "one").c_str(), 0700), 0);
  ASSERT_EQ(::symlink("one", (scratch / "link").c_str()), 0);
  char before[PATH_MAX];
  ASSERT_NE(::getcwd(before, sizeof before), nullptr);
  ASSERT_EQ(::chdir((scratch / "one").c_str()), 0);
  const struct {
    std::string path, resolved;
  } cases[] = {
      {"w.toml", here + "/one/w.toml"},
      {"./w.toml", here + "/one/w.toml"},
      {"../link/w.toml", here + "/one/w.toml"},
      {"later/w.toml", here + "/one/later/w.toml"},
      {"later/../../one/./w.toml", here + "/one/w.toml"},
      {scratch / "link/later/deeper/w.toml", here + "/one/later/deeper/w.toml"},
      {"/", "/"},
  };
  for (const auto& c : cases) EXPECT_EQ(ResolvedPath(c.path), c.resolved) << c.path;
  ASSERT_EQ(::mkdir("later", 0700), 0);
  EXPECT_EQ(ResolvedPath("later/w.toml"), here + "/one/later/w.toml");
  ASSERT_EQ(::chdir(before), 0);
}

TEST(OldTextBeside, IsKnownByItsNameAndNoOtherFilesIs) {
  const std::string copy = OldTextBeside("/d/w.toml");
  EXPECT_EQ(copy, "/d/.w.toml.old-XXXXXX");
  EXPECT_TRUE(IsOldTextOf("/d/w.toml", ".w.toml.old-a1B2c3"));
  for (const char* name : {".w.toml.a1B2c3", ".w.toml.old-a1B2c", ".x.toml.old-a1B2c3",
                           ".w.toml.old-a1B2c3d", "w.toml.old-a1B2c3"}) {
    EXPECT_FALSE(IsOldTextOf("/d/w.toml", name)) << name;
  }
  const std::string longest(255, 's');
  EXPECT_EQ(NameOf(OldTextBeside("/d/" + longest)).size(), 255u);
  EXPECT_TRUE(IsOldTextOf("/d/" + longest, "." + longest.substr(0, 243) + ".old-abcdef"));
}

}  // namespace
}  // namespace varlock
