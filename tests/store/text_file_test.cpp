#include "store/text_file.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <ostream>
#include <set>
#include <string>

#include "support/full_disk.hpp"
#include "support/scratch_folder.hpp"
#include "support/unprivileged.hpp"

namespace varlock {
namespace {

using testing::ReadWhole;
using testing::RunUnprivileged;
using testing::ScratchFolder;

struct ReadCase {
  const char* what;
  std::string content;  // empty: no file at all
  FileRead expected;
  const char* error_ends;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << c.what;
}

class ReadingATextFile : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadingATextFile, TellsWhatItFound) {
  const ReadCase& c = GetParam();
  ScratchFolder folder;
  const std::string path =
      c.content.empty() ? folder / "missing.txt" : folder.Write("design.txt", c.content);
  std::string text = "left over";
  std::string error;
  EXPECT_EQ(ReadTextFile(path, text, error), c.expected);
  if (c.expected == FileRead::Read) {
    EXPECT_EQ(text, c.content);
    EXPECT_EQ(error, "");
  } else {
    EXPECT_EQ(text, "");
    EXPECT_THAT(error, ::testing::EndsWith(c.error_ends));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadingATextFile,
    ::testing::Values(
        ReadCase{"text", "T = 31\n# comment ä\n", FileRead::Read, ""},
        ReadCase{"exactly 64 KiB", std::string(kLargestTextFile, '#'), FileRead::Read, ""},
        ReadCase{"missing", "", FileRead::Missing, ""},
        ReadCase{"one byte over 64 KiB", std::string(kLargestTextFile + 1, '#'), FileRead::Refused,
                 "larger than 64 KiB; a design file is a few hundred bytes"},
        ReadCase{"NUL byte", std::string("T = 31\0", 7), FileRead::Refused,
                 "not a text file (NUL bytes or invalid UTF-8)"},
        ReadCase{"cut UTF-8", "T = 31 # \xC3", FileRead::Refused,
                 ": line 1: byte 0xC3 is not UTF-8; save the file as UTF-8 text"},
        ReadCase{"Latin-1 in a later comment", "T = 31\n\n# caf\xE9\n", FileRead::Refused,
                 ": line 3: byte 0xE9 is not UTF-8; save the file as UTF-8 text"},
        ReadCase{"byte-order mark", "\xEF\xBB\xBFT = 31\n", FileRead::Read, ""}));

TEST(ReadTextFile, RefusesAFolder) {
  ScratchFolder folder;
  std::string text;
  std::string error;
  EXPECT_EQ(ReadTextFile(folder.path(), text, error), FileRead::Refused);
  EXPECT_EQ(error, folder.path() + ": is a folder, not a design file");
}

TEST(WriteFileAtomically, ReplacesTheFileAndKeepsItsPermissions) {
  ScratchFolder folder;
  const std::string path = folder.Write("chart.svg", "old");
  ::chmod(path.c_str(), 0640);
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, "new", error)) << error;
  EXPECT_EQ(ReadWhole(path), "new");
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(folder.Names(), std::set<std::string>{"chart.svg"});
}

struct FailedWrite {
  const char* what;
  mode_t folder_mode;
  mode_t file_mode;
  bool folder_is_the_cause;  // and so named, rather than the file
};

void PrintTo(const FailedWrite& c, std::ostream* os) {
  *os << c.what;
}

class AWriteThatFails : public ::testing::TestWithParam<FailedWrite> {};

TEST_P(AWriteThatFails, LeavesTheOldFileAsItWas) {
  ScratchFolder scratch;
  const std::string folder = scratch / "plots";
  ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
  const std::string path = folder + "/chart.svg";
  scratch.Write("plots/chart.svg", "old");
  ASSERT_EQ(::chmod(path.c_str(), GetParam().file_mode), 0);
  ASSERT_EQ(::chmod(folder.c_str(), GetParam().folder_mode), 0);

  const auto outcome = RunUnprivileged(
      [&](std::string& report) { return WriteFileAtomically(path, "new", report) ? 0 : 1; });
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.report,
            "cannot write " + path +
                (GetParam().folder_is_the_cause
                     ? ": the folder " + folder + " cannot be written: Permission denied"
                     : ": Permission denied"));
  EXPECT_EQ(ReadWhole(path), "old");
  EXPECT_EQ(scratch.Names(), (std::set<std::string>{"plots", "plots/chart.svg"}));
}

INSTANTIATE_TEST_SUITE_P(Permissions, AWriteThatFails,
                         ::testing::Values(FailedWrite{"read-only folder", 0555, 0666, true},
                                           FailedWrite{"read-only file", 0777, 0444, false}));

TEST(WriteFileAtomically, IntoAMissingFolderFailsAndSaysWhy) {
  ScratchFolder folder;
  const std::string path = folder / "no/design.toml";
  std::string error;
  EXPECT_FALSE(WriteFileAtomically(path, "new\n", error));
  EXPECT_EQ(error, "cannot write " + path + ": the folder " + folder / "no" + " does not exist");
}

// A disk that fills up halfway: the file size limit stops the write after a
// few bytes, in a child process so that the limit stays there.
TEST(WriteFileAtomically, AWriteThatFailsHalfwayLeavesTheOldFileAndNoTemporary) {
  ScratchFolder folder;
  const std::string path = folder.Write("design.toml", "T = 31\n");
  EXPECT_TRUE(testing::FailsOnAFullDisk(
      [&](std::string& error) { return WriteFileAtomically(path, std::string(4096, 'x'), error); },
      "cannot write " + path + ": File too large"));
  EXPECT_EQ(ReadWhole(path), "T = 31\n");
  EXPECT_EQ(folder.Names(), std::set<std::string>{"design.toml"});
}

}  // namespace
}  // namespace varlock
