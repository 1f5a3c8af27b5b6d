// Files on disk for the design files and the plots: read whole with the
// checks a user's file needs, written so that a crash or a full disk never
// leaves a half-written file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace varlock {

inline constexpr std::size_t kLargestTextFile = std::size_t{64} * 1024;

enum class FileRead { Read, Missing, Refused };

// Reads the file at `path` into `text`. Missing: there is no such file.
// Refused: a folder or other non-regular file, unreadable, larger than
// kLargestTextFile, or not text (NUL bytes or invalid UTF-8); `error` says which.
FileRead ReadTextFile(const std::string& path, std::string& text, std::string& error);

// Writes `text` to a temporary file in the folder of `path`, flushes it to
// disk and renames it over `path`, unless `path` is a file that may not be
// written. On failure `path` is left as it was, the temporary file is
// removed and `error` says what failed.
bool WriteFileAtomically(const std::string& path, std::string_view text, std::string& error);

}  // namespace varlock
