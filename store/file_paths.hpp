// Paths and descriptors as every writer of files in store/ needs them: the
// folder and name of a path, its symlinks followed, a temporary name beside
// it, and a write that goes on until all is written.
#pragma once

#include <string>
#include <string_view>

namespace varlock {

// The name that stands for standard input where a file is read, and for
// standard output where one is written.
inline constexpr std::string_view kStandardStream = "-";

// "." for a bare name, "/" for a name in the root.
std::string FolderOf(const std::string& path);
std::string NameOf(const std::string& path);

// The path that `path` leads to through its symlinks, which need not exist.
// False, with `error_number`, when the links loop or cannot be read.
bool FollowLinks(const std::string& path, std::string& target, int& error_number);

// The file that `path` names once its symlinks are followed as far as they
// can be; it may not exist yet.
std::string LinkTarget(const std::string& path);

// The absolute path of `path`, symlinks followed: the folders that exist
// resolved, the rest as written with "." and ".." worked out; one spelling
// for one place, whether the file and its folders exist yet or not.
std::string ResolvedPath(const std::string& path);

// A name for a temporary beside `path` for mkstemp: "." + name + ".XXXXXX",
// the name cut so that the whole stays within the longest name a folder holds.
std::string TemporaryBeside(const std::string& path);

// The name of the copy of a file's old text kept beside it while the file
// is written in place, for mkstemp: "." + name + ".old-XXXXXX", cut as above.
std::string OldTextBeside(const std::string& path);

// Whether `name` (a bare name in the folder of `path`) is such a copy of `path`.
bool IsOldTextOf(const std::string& path, std::string_view name);

// Writes all of `text` to `fd`, again after a signal; false with errno set.
bool WriteAll(int fd, std::string_view text);

}  // namespace varlock
