#include "store/output_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "support/scratch_folder.hpp"

namespace varlock {
namespace {

using testing::ReadWhole;
using testing::ScratchFolder;

// Opens, writes and commits `text` at `path`; the error, or "".
std::string WriteOut(const std::string& path, const std::string& text) {
  OutputFile file;
  std::string error;
  if (!file.Open(path, error) || !file.Write(text, error) || !file.Commit(error)) return error;
  return "";
}

struct stat StatusOf(const std::string& path, bool follow = true) {
  struct stat status {};
  (follow ? ::stat : ::lstat)(path.c_str(), &status);
  return status;
}

TEST(OutputFile, ReplacesARegularFileWholeKeepingItsMode) {
  ScratchFolder folder;
  const std::string path = folder.Write("chart.svg", "old chart");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  const ino_t before = StatusOf(path).st_ino;
  {
    OutputFile file;
    std::string error;
    ASSERT_TRUE(file.Open(path, error)) << error;
    ASSERT_TRUE(file.Write("new ", error)) << error;
    ASSERT_TRUE(file.Write("chart", error)) << error;
    EXPECT_EQ(ReadWhole(path), "old chart") << "not in place before the commit";
    ASSERT_TRUE(file.Commit(error)) << error;
  }
  EXPECT_EQ(ReadWhole(path), "new chart");
  EXPECT_EQ(StatusOf(path).st_mode & 07777, 0640u);
  EXPECT_NE(StatusOf(path).st_ino, before) << "replaced by a rename";
  EXPECT_EQ(folder.Names(), std::set<std::string>{"chart.svg"});
}

TEST(OutputFile, NotCommittedLeavesTheOldFileAndNoTemporary) {
  ScratchFolder folder;
  const std::string path = folder.Write("chart.svg", "old chart");
  {
    OutputFile file;
    std::string error;
    ASSERT_TRUE(file.Open(path, error)) << error;
    ASSERT_TRUE(file.Write("half a chart", error)) << error;
  }
  EXPECT_EQ(ReadWhole(path), "old chart");
  EXPECT_EQ(folder.Names(), std::set<std::string>{"chart.svg"});
}

TEST(OutputFile, FollowsSymlinksAndKeepsThem) {
  ScratchFolder folder;
  ASSERT_EQ(::mkdir((folder / "charts").c_str(), 0777), 0);
  folder.Write("charts/real.svg", "old chart");
  ASSERT_EQ(::symlink("charts/real.svg", (folder / "link.svg").c_str()), 0);
  ASSERT_EQ(::symlink("link.svg", (folder / "link-to-link.svg").c_str()), 0);
  ASSERT_EQ(::symlink("charts/new.svg", (folder / "dangling.svg").c_str()), 0);

  EXPECT_EQ(WriteOut(folder / "link-to-link.svg", "new chart"), "");
  EXPECT_TRUE(S_ISLNK(StatusOf(folder / "link.svg", false).st_mode));
  EXPECT_TRUE(S_ISLNK(StatusOf(folder / "link-to-link.svg", false).st_mode));
  EXPECT_EQ(ReadWhole(folder / "charts/real.svg"), "new chart");

  EXPECT_EQ(WriteOut(folder / "dangling.svg", "first chart"), "");
  EXPECT_TRUE(S_ISLNK(StatusOf(folder / "dangling.svg", false).st_mode));
  EXPECT_EQ(ReadWhole(folder / "charts/new.svg"), "first chart");
  std::set<std::string> in_charts;
  for (const auto& entry : std::filesystem::directory_iterator(folder / "charts")) {
    in_charts.insert(entry.path().filename().string());
  }
  EXPECT_EQ(in_charts, (std::set<std::string>{"real.svg", "new.svg"})) << "no temporary left";
}

TEST(OutputFile, WritesIntoAFifoAsAStream) {
  ScratchFolder folder;
  const std::string path = folder / "pipe";
  ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
  std::string read;
  std::thread reader([&] { read = ReadWhole(path); });
  EXPECT_EQ(WriteOut(path, "a chart through a pipe"), "");
  reader.join();
  EXPECT_EQ(read, "a chart through a pipe");
  EXPECT_TRUE(S_ISFIFO(StatusOf(path).st_mode)) << "the FIFO is still a FIFO";
  EXPECT_EQ(folder.Names(), std::set<std::string>{"pipe"});
}

TEST(OutputFile, WritesIntoADeviceWithoutReplacingIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a device node needs root";
  ScratchFolder folder;
  const std::string path = folder / "null";
  ASSERT_EQ(::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);  // as /dev/null
  // A folder mounted without devices (as in a sandbox) makes them but opens none.
  const int probe = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (probe < 0 && errno == EACCES) GTEST_SKIP() << "this file system opens no device";
  if (probe >= 0) ::close(probe);
  const struct stat before = StatusOf(path);
  EXPECT_EQ(WriteOut(path, "into nothing"), "");
  const struct stat after = StatusOf(path);
  EXPECT_TRUE(S_ISCHR(after.st_mode));
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_rdev, before.st_rdev);
  EXPECT_EQ(folder.Names(), std::set<std::string>{"null"});

  const std::string full = folder / "full";
  ASSERT_EQ(::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);  // as /dev/full
  EXPECT_EQ(WriteOut(full, "too much"), "cannot write " + full + ": No space left on device");
  EXPECT_TRUE(S_ISCHR(StatusOf(full).st_mode));
}

TEST(OutputFile, DashIsStandardOutput) {
  ScratchFolder folder;
  const std::string path = folder / "captured";
  const int saved = ::dup(STDOUT_FILENO);
  const int captured = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(captured, 0);
  ::dup2(captured, STDOUT_FILENO);
  ::close(captured);
  OutputFile file;
  std::string error;
  const bool written =
      file.Open("-", error) && file.Write("on standard output", error) && file.Commit(error);
  ::dup2(saved, STDOUT_FILENO);
  ::close(saved);
  EXPECT_TRUE(written) << error;
  EXPECT_TRUE(file.IsStandardOutput());
  EXPECT_EQ(ReadWhole(path), "on standard output");
  EXPECT_EQ(folder.Names(), std::set<std::string>{"captured"});
}

TEST(OutputFile, RefusesWhatCannotBeWrittenWhenOpened) {
  ScratchFolder folder;
  ASSERT_EQ(::mkdir((folder / "a folder").c_str(), 0777), 0);
  ASSERT_EQ(::symlink("loop", (folder / "loop").c_str()), 0);
  const struct {
    std::string path;
    std::string error;
  } cases[] = {
      {folder / "missing/chart.svg",
       "cannot write " + folder / "missing/chart.svg" + ": No such file or directory"},
      {folder / "a folder", "cannot write " + folder / "a folder" + ": is a folder"},
      {folder / "loop", "cannot write " + folder / "loop" + ": Too many levels of symbolic links"},
  };
  for (const auto& c : cases) {
    OutputFile file;
    std::string error;
    EXPECT_FALSE(file.Open(c.path, error)) << c.path;
    EXPECT_EQ(error, c.error);
  }
  ::unlink((folder / "loop").c_str());  // which the scratch folder could not list
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"a folder"}));
}

TEST(SameFile, ByIdentityAndByPath) {
  ScratchFolder folder;
  const std::string design = folder.Write("w.toml", "T = 31\n");
  ASSERT_EQ(::link(design.c_str(), (folder / "hard.toml").c_str()), 0);
  ASSERT_EQ(::symlink("w.toml", (folder / "soft.toml").c_str()), 0);
  ASSERT_EQ(::symlink("new.svg", (folder / "to-new.svg").c_str()), 0);
  const std::string other = folder.Write("other.toml", "T = 31\n");
  EXPECT_TRUE(SameFile(design, folder / "hard.toml"));
  EXPECT_TRUE(SameFile(design, folder / "soft.toml"));
  EXPECT_TRUE(SameFile(design, folder.path() + "/./w.toml"));
  EXPECT_TRUE(SameFile(folder / "new.svg", folder / "to-new.svg")) << "neither there yet";
  EXPECT_FALSE(SameFile(design, other));
  EXPECT_FALSE(SameFile(design, folder / "new.svg"));
  EXPECT_FALSE(SameFile("-", "-"));
}

// "-" read is the file behind standard input, when it is one; a name of
// standard output is never an input's file.
TEST(SameFile, DashIsTheFileBehindStandardInput) {
  ScratchFolder folder;
  const std::string design = folder.Write("w.toml", "T = 31\n");
  const int saved = ::dup(STDIN_FILENO);
  const auto from = [&](const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    ::dup2(fd, STDIN_FILENO);
    ::close(fd);
  };
  from(design);
  EXPECT_TRUE(SameFile("-", design));
  EXPECT_FALSE(SameFile("-", folder / "other.svg"));
  EXPECT_FALSE(SameFile("-", "/dev/stdout"));
  from("/dev/null");
  EXPECT_FALSE(SameFile("-", "/dev/null"));
  ::dup2(saved, STDIN_FILENO);
  ::close(saved);
}

TEST(NamesStandardOutput, DashAndTheNamesOfDescriptorOne) {
  for (const char* name : {"-", "/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
    EXPECT_TRUE(NamesStandardOutput(name)) << name;
  }
  for (const char* name : {"/dev/stderr", "/dev/fd/2", "stdout", "./-", "/dev/fd/10"}) {
    EXPECT_FALSE(NamesStandardOutput(name)) << name;
  }
}

}  // namespace
}  // namespace varlock
