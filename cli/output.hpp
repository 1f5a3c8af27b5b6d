// Where the command line writes its results: standard output, or a string
// in the tests.
#pragma once

#include <string>
#include <string_view>

namespace varlock {

class Output {
 public:
  virtual ~Output() = default;
  // False when the text could not be written; error() then says why.
  virtual bool Write(std::string_view text) = 0;
  const std::string& error() const { return error_; }

 protected:
  std::string error_;
};

class StringOutput : public Output {
 public:
  bool Write(std::string_view text) override {
    text_ += text;
    return true;
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// Standard output, written through without a buffer of its own. When the
// reader has gone away (a pipe closed by `head`) the program ends at once by
// SIGPIPE, quietly, as other tools in a pipeline do, even where SIGPIPE was
// ignored when the program started.
class StandardOutput : public Output {
 public:
  bool Write(std::string_view text) override;
};

}  // namespace varlock
