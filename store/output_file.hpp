// A file that a command makes, such as a chart, written as careful editors
// and install(1) write one: a symlink is followed and stays a link; a
// device, FIFO or other special file is written into as a stream, never
// replaced; "-", /dev/stdout and /dev/fd/1 are standard output, whatever
// is behind it (a file, a pipe, a terminal); a regular file is replaced
// whole or not at all, keeping its mode (and, where the process may, its
// owner). From
// the first temporary file on, SIGINT, SIGTERM and SIGHUP remove every
// temporary not yet committed, then end the program as the signal would
// have; a signal that is ignored stays ignored.
#pragma once

#include <string>
#include <string_view>

namespace varlock {

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();  // an uncommitted temporary file is removed

  // Opens the destination `path`, so that a destination that cannot be
  // written is known before any work: for a regular file or a new name, a
  // temporary file beside the real target. False with `error` saying why.
  bool Open(const std::string& path, std::string& error);

  // Writes on: into the temporary file, the stream or standard output.
  bool Write(std::string_view text, std::string& error);

  // Puts the file in place: the temporary file flushed to disk and renamed
  // over the target. Without a commit a regular target is left as it was.
  bool Commit(std::string& error);

  bool IsStandardOutput() const { return kind_ == Kind::StandardOutput; }

 private:
  enum class Kind { None, StandardOutput, Stream, Replacement };
  std::string Failed(int error_number) const;

  Kind kind_ = Kind::None;
  int fd_ = -1;
  std::string path_;       // as given, for messages
  std::string target_;     // the file a replacement renames onto, links resolved
  std::string temporary_;  // beside the target
};

// Whether `path` names standard output where a file is written.
bool NamesStandardOutput(const std::string& path);

// Whether writing `output` would write over the file `input` was read
// from: the same device and inode, or, where one does not exist yet, the
// same path once links are resolved. An input "-" is the file behind
// standard input; standard output is never written over an input, as the
// shell has opened it before the program reads.
bool SameFile(const std::string& input, const std::string& output);

}  // namespace varlock
