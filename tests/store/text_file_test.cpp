#include "store/text_file.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace varlock {
namespace {

namespace fs = std::filesystem;

class TextFileTest : public testing::Test {
 protected:
  TextFileTest() {
    std::string pattern = (fs::temp_directory_path() / "varlock-store-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
  }
  ~TextFileTest() override { fs::remove_all(folder_); }

  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  void Put(const std::string& name, const std::string& text) const {
    std::ofstream(Path(name), std::ios::binary) << text;
  }
  std::string Contents(const std::string& name) const {
    std::ifstream file(Path(name), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  // What else the folder holds: a temporary file left behind shows here.
  std::size_t Entries() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_), {}));
  }

  fs::path folder_;
};

TEST_F(TextFileTest, ReadsATextFileWhole) {
  Put("design.toml", "T = 31\n# \xC3\xA4 comment\n");
  std::string text, error;
  EXPECT_EQ(ReadTextFile(Path("design.toml"), text, error), FileRead::Read);
  EXPECT_EQ(text, "T = 31\n# \xC3\xA4 comment\n");
  EXPECT_EQ(ReadTextFile(Path("absent.toml"), text, error), FileRead::Missing);
}

struct RefusalCase {
  std::string name;
  std::string contents;  // empty: the path is a folder
  std::string error_ending;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << c.name;
}

class RefusedFileTest : public TextFileTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedFileTest, IsRefusedWithItsReason) {
  const RefusalCase& c = GetParam();
  if (c.contents.empty()) {
    fs::create_directory(Path("design.toml"));
  } else {
    Put("design.toml", c.contents);
  }
  std::string text = "stale", error;
  EXPECT_EQ(ReadTextFile(Path("design.toml"), text, error), FileRead::Refused);
  EXPECT_EQ(text, "");
  EXPECT_EQ(error, Path("design.toml") + ": " + c.error_ending);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedFileTest,
    testing::Values(RefusalCase{"Folder", "", "is a folder, not a design file"},
                    RefusalCase{"TooLarge", std::string(kLargestTextFile + 1, '#'),
                                "larger than 64 KiB; a design file is a few hundred bytes"},
                    RefusalCase{"NulByte", std::string("T = 1\0\n", 7),
                                "not a text file (NUL bytes or invalid UTF-8)"},
                    RefusalCase{"InvalidUtf8", "T = 1 # \xE9t\xE9\n",
                                "not a text file (NUL bytes or invalid UTF-8)"}),
    [](const testing::TestParamInfo<RefusalCase>& param) { return param.param.name; });

TEST_F(TextFileTest, AFileOfExactlyTheLargestSizeIsRead) {
  Put("design.toml", std::string(kLargestTextFile, '#'));
  std::string text, error;
  EXPECT_EQ(ReadTextFile(Path("design.toml"), text, error), FileRead::Read);
}

TEST_F(TextFileTest, WritingReplacesTheFileAndKeepsItsPermissions) {
  Put("design.toml", "old\n");
  ::chmod(Path("design.toml").c_str(), 0640);
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(Path("design.toml"), "new\n", error)) << error;
  EXPECT_EQ(Contents("design.toml"), "new\n");
  struct stat status {};
  ASSERT_EQ(::stat(Path("design.toml").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(TextFileTest, AWriteIntoAMissingFolderFailsAndSaysWhy) {
  std::string error;
  EXPECT_FALSE(WriteFileAtomically(Path("no/design.toml"), "new\n", error));
  EXPECT_EQ(error, "cannot write " + Path("no/design.toml") + ": No such file or directory");
}

// A disk that fills up halfway: the file size limit stops the write after
// a few bytes, in a child process so that the limit stays there.
TEST_F(TextFileTest, AWriteThatFailsHalfwayLeavesTheOldFileAndNoTemporary) {
  Put("design.toml", "T = 31\n");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{16, 16};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string error;
    const bool written = WriteFileAtomically(Path("design.toml"), std::string(4096, 'x'), error);
    ::_exit(!written && error.find("File too large") != std::string::npos ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Contents("design.toml"), "T = 31\n");
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(TextFileTest, AReadOnlyFolderRefusesTheWriteAndKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  Put("design.toml", "T = 31\n");
  ::chmod(folder_.c_str(), 0555);
  std::string error;
  EXPECT_FALSE(WriteFileAtomically(Path("design.toml"), "T = 32\n", error));
  ::chmod(folder_.c_str(), 0755);
  EXPECT_EQ(Contents("design.toml"), "T = 31\n");
  EXPECT_EQ(error, "cannot write " + Path("design.toml") + ": Permission denied");
}

}  // namespace
}  // namespace varlock
