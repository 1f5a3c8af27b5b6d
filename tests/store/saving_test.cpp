// Saving a user's file as a careful editor does: links, owner and mode
// kept, a crash-safe write either way, and the checks made before a save.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "store/file_paths.hpp"
#include "store/text_file.hpp"
#include "support/full_disk.hpp"
#include "support/scratch_folder.hpp"
#include "support/unprivileged.hpp"

namespace varlock {
namespace {

using testing::ReadWhole;
using testing::RunUnprivileged;
using testing::ScratchFolder;

struct stat StatusOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status;
}

// The names in one folder, links as themselves.
std::set<std::string> NamesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

TEST(SaveTextFile, FollowsAChainOfSymlinksAndLeavesThemLinks) {
  ScratchFolder folder;
  ASSERT_EQ(::mkdir((folder / "designs").c_str(), 0777), 0);
  const std::string target = folder.Write("designs/station.toml", "old");
  ASSERT_EQ(::symlink("station.toml", (folder / "designs/near.toml").c_str()), 0);
  ASSERT_EQ(::symlink("designs/near.toml", (folder / "far.toml").c_str()), 0);
  EXPECT_EQ(LinkTarget(folder / "far.toml"), folder / "designs/station.toml");
  std::string error;
  ASSERT_TRUE(SaveTextFile(folder / "far.toml", "new", error)) << error;
  EXPECT_EQ(ReadWhole(target), "new");
  EXPECT_TRUE(S_ISLNK(StatusOf(folder / "far.toml").st_mode));
  EXPECT_TRUE(S_ISLNK(StatusOf(folder / "designs/near.toml").st_mode));
  EXPECT_EQ(NamesIn(folder.path()), (std::set<std::string>{"designs", "far.toml"}));
  EXPECT_EQ(NamesIn(folder / "designs"), (std::set<std::string>{"station.toml", "near.toml"}));
}

TEST(SaveTextFile, ADanglingSymlinkGetsItsTargetMade) {
  ScratchFolder folder;
  ASSERT_EQ(::symlink("new.toml", (folder / "link.toml").c_str()), 0);
  std::string error;
  ASSERT_TRUE(SaveTextFile(folder / "link.toml", "new", error)) << error;
  EXPECT_EQ(ReadWhole(folder / "new.toml"), "new");
  EXPECT_TRUE(S_ISLNK(StatusOf(folder / "link.toml").st_mode));
}

TEST(SaveTextFile, AHardLinkKeepsItsInodeAndNoCopyIsLeft) {
  ScratchFolder folder;
  const std::string path = folder.Write("station.toml", "old text");
  ASSERT_EQ(::link(path.c_str(), (folder / "other.toml").c_str()), 0);
  ::chmod(path.c_str(), 0604);
  const ino_t inode = StatusOf(path).st_ino;
  std::string error;
  ASSERT_TRUE(SaveTextFile(path, "new", error)) << error;
  EXPECT_EQ(ReadWhole(folder / "other.toml"), "new");
  EXPECT_EQ(StatusOf(path).st_ino, inode);
  EXPECT_EQ(StatusOf(path).st_mode & 07777, 0604u);
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"station.toml", "other.toml"}));
}

TEST(SaveTextFile, AFileOfOneLinkIsReplacedWithItsModeKept) {
  ScratchFolder folder;
  const std::string path = folder.Write("station.toml", "old");
  ::chmod(path.c_str(), 0640);
  const ino_t inode = StatusOf(path).st_ino;
  std::string error;
  ASSERT_TRUE(SaveTextFile(path, "new", error)) << error;
  EXPECT_EQ(ReadWhole(path), "new");
  EXPECT_NE(StatusOf(path).st_ino, inode);  // renamed over, as a crash-safe write is
  EXPECT_EQ(StatusOf(path).st_mode & 07777, 0640u);
}

// Root gives the new file the owner of the old one.
TEST(SaveTextFile, RootKeepsAnotherUsersOwnership) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  ScratchFolder folder;
  const std::string path = folder.Write("theirs.toml", "old");
  ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
  std::string error;
  ASSERT_TRUE(SaveTextFile(path, "new", error)) << error;
  EXPECT_EQ(StatusOf(path).st_uid, 65534u);
  EXPECT_EQ(StatusOf(path).st_gid, 65534u);
  EXPECT_EQ(ReadWhole(path), "new");
}

// A user who may write a file but not give a new one its owner writes the
// file itself, so the owner stays.
TEST(SaveTextFile, AFileOfAnotherOwnerIsWrittenInPlace) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a file of another user, made by root";
  ScratchFolder folder;
  const std::string path = folder.Write("roots.toml", "old");
  ::chmod(path.c_str(), 0666);
  const ino_t inode = StatusOf(path).st_ino;
  const auto outcome = RunUnprivileged(
      [&](std::string& report) { return SaveTextFile(path, "new", report) ? 0 : 1; });
  EXPECT_EQ(outcome.status, 0) << outcome.report;
  EXPECT_EQ(ReadWhole(path), "new");
  EXPECT_EQ(StatusOf(path).st_uid, 0u);
  EXPECT_EQ(StatusOf(path).st_ino, inode);
  EXPECT_EQ(folder.Names(), std::set<std::string>{"roots.toml"});
}

// The disk fills up halfway through a write in place: the old text is put
// back and the copy kept meanwhile goes.
TEST(SaveTextFile, AWriteInPlaceThatFailsHalfwayPutsTheOldTextBack) {
  ScratchFolder folder;
  const std::string path = folder.Write("station.toml", "T = 31\n");
  ASSERT_EQ(::link(path.c_str(), (folder / "other.toml").c_str()), 0);
  EXPECT_TRUE(testing::FailsOnAFullDisk(
      [&](std::string& error) { return SaveTextFile(path, std::string(4096, 'x'), error); },
      "cannot write " + path + ": File too large"));
  EXPECT_EQ(ReadWhole(path), "T = 31\n");
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"station.toml", "other.toml"}));
}

// A save in place killed halfway, as by a crash: the file is damaged, and
// the next reader finds its old text beside it and says where. A copy that
// a save still going on holds is not taken for one.
TEST(SaveTextFile, ASaveInPlaceCutShortIsFoundByTheNextReader) {
  ScratchFolder folder;
  const std::string old_text = "T = 31\nP = 100\n";
  const std::string path = folder.Write("station.toml", old_text);
  ASSERT_EQ(::link(path.c_str(), (folder / "other.toml").c_str()), 0);
  EXPECT_EQ(CutShortSave(path), "");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Room for the copy of the old text, not for the new: SIGXFSZ ends it.
    const rlimit limit{20, 20};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string error;
    SaveTextFile(path, "T = 31\nP = 5\n# " + std::string(40, 'x') + "\n", error);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
  EXPECT_NE(ReadWhole(path), old_text);
  const std::string old = CutShortSave(path);
  ASSERT_NE(old, "");
  EXPECT_EQ(NameOf(old).substr(0, 18), ".station.toml.old-");
  EXPECT_EQ(ReadWhole(old), old_text);
  EXPECT_EQ(StatusOf(old).st_mode & 0777, StatusOf(path).st_mode & 0777);
  {
    const int held = ::open(old.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const pid_t reader = ::fork();
    if (reader == 0) ::_exit(CutShortSave(path).empty() ? 0 : 1);
    ASSERT_EQ(::waitpid(reader, &status, 0), reader);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save going on is no cut";
    ::close(held);
  }
  ::unlink(old.c_str());
  EXPECT_EQ(CutShortSave(path), "");
}

TEST(SaveTextFile, TheLongestNameStillHasRoomForItsTemporary) {
  ScratchFolder folder;
  const std::string path = folder.Write(std::string(255, 's'), "old");
  std::string error;
  ASSERT_TRUE(SaveTextFile(path, "new", error)) << error;
  EXPECT_EQ(ReadWhole(path), "new");
  EXPECT_EQ(folder.Names(), std::set<std::string>{std::string(255, 's')});
}

TEST(CreateTextFile, NeverReplacesAFile) {
  ScratchFolder folder;
  const std::string path = folder.Write("kept.toml", "theirs");
  std::string error;
  EXPECT_FALSE(CreateTextFile(path, "ours", error));
  EXPECT_EQ(error, "cannot write " + path + ": File exists");
  EXPECT_EQ(ReadWhole(path), "theirs");
  ASSERT_TRUE(CreateTextFile(folder / "new.toml", "ours", error)) << error;
  EXPECT_EQ(ReadWhole(folder / "new.toml"), "ours");
  ASSERT_TRUE(CreateTextFile(folder / "private.toml", "ours", error, 0600)) << error;
  EXPECT_EQ(StatusOf(folder / "private.toml").st_mode & 0777, 0600u);
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"kept.toml", "new.toml", "private.toml"}));
}

TEST(SaveRefusal, AMissingFolderIsNamed) {
  ScratchFolder folder;
  EXPECT_EQ(SaveRefusal(folder / "no/such/w.toml"),
            "the folder " + folder / "no/such" + " does not exist");
}

struct RefusalCase {
  const char* what;
  mode_t folder_mode;
  mode_t file_mode;
  const char* refusal;  // {folder} and {file} stand for the paths
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << c.what;
}

class SaveRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// Told before any save is tried, naming the real cause.
TEST_P(SaveRefusalTest, NamesTheCause) {
  ScratchFolder scratch;
  const std::string folder = scratch / "designs";
  ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
  const std::string path = scratch.Write("designs/station.toml", "T = 31\n");
  ASSERT_EQ(::chmod(path.c_str(), GetParam().file_mode), 0);
  ASSERT_EQ(::chmod(folder.c_str(), GetParam().folder_mode), 0);
  const auto outcome = RunUnprivileged([&](std::string& report) {
    report = SaveRefusal(path);
    return 0;
  });
  std::string want = GetParam().refusal;
  for (const auto& [name, value] :
       {std::pair<std::string, std::string>{"{folder}", folder}, {"{file}", path}}) {
    if (const std::size_t at = want.find(name); at != std::string::npos) {
      want.replace(at, name.size(), value);
    }
  }
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.report, want);
}

INSTANTIATE_TEST_SUITE_P(
    Places, SaveRefusalTest,
    ::testing::Values(RefusalCase{"writable", 0777, 0666, ""},
                      RefusalCase{"read-only folder", 0555, 0666,
                                  "the folder {folder} cannot be written: Permission denied"},
                      RefusalCase{"read-only file", 0777, 0444,
                                  "{file} cannot be written: Permission denied"}));

// Read-only commands read what a shell hands them: a pipe by its
// /dev/fd name, a FIFO; the program that saves refuses both.
TEST(ReadTextFile, AnyStreamReadsAPipeAndAFifo) {
  int channel[2];
  ASSERT_EQ(::pipe(channel), 0);
  ASSERT_EQ(::write(channel[1], "T = 31\n", 7), 7);
  ::close(channel[1]);
  const std::string pipe_path = "/dev/fd/" + std::to_string(channel[0]);
  std::string text;
  std::string error;
  EXPECT_EQ(ReadTextFile(pipe_path, text, error), FileRead::Refused);
  EXPECT_EQ(error, pipe_path + ": is not a regular file");
  EXPECT_EQ(ReadTextFile(pipe_path, text, error, FileKinds::AnyStream), FileRead::Read) << error;
  EXPECT_EQ(text, "T = 31\n");
  ::close(channel[0]);

  ScratchFolder folder;
  const std::string fifo = folder / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::thread writer([&] { ScratchFolder::WriteTo(fifo, "H = 10\n"); });
  EXPECT_EQ(ReadTextFile(fifo, text, error, FileKinds::AnyStream), FileRead::Read) << error;
  writer.join();
  EXPECT_EQ(text, "H = 10\n");
}

TEST(StampOf, TellsAnotherFileFromTheSame) {
  ScratchFolder folder;
  const std::string path = folder.Write("station.toml", "old");
  const std::optional<FileStamp> before = StampOf(path);
  ASSERT_TRUE(before);
  EXPECT_EQ(StampOf(path), before);
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, "new", error));
  EXPECT_NE(StampOf(path), before);
  EXPECT_FALSE(StampOf(folder / "missing.toml"));
}

}  // namespace
}  // namespace varlock
