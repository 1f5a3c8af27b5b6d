#include "app/interactive.hpp"

#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <memory>
#include <string_view>

#include "cli/exit_status.hpp"
#include "console/console.hpp"
#include "shell/driver.hpp"
#include "store/design_file.hpp"
#include "store/text_file.hpp"
#include "terminal/terminal.hpp"

namespace varlock {

namespace {

// A design file as the program opens it: its text, kept so that saving
// changes only its values, and the design it holds, if whole.
struct OpenedFile {
  std::string text;
  std::optional<DesignParameters> design;
};

bool OpenDesignFile(const std::string& path, OpenedFile& opened) {
  std::string error;
  const FileRead read = ReadTextFile(path, opened.text, error);
  if (read == FileRead::Refused) {
    std::fprintf(stderr, "varlock: %s\n", error.c_str());
    return false;
  }
  if (read == FileRead::Missing) return true;
  const DesignFileReading reading = ReadDesignText(opened.text);
  if (!reading.error.empty()) {
    std::fprintf(stderr, "varlock: %s: %s\n", path.c_str(), reading.error.c_str());
    return false;
  }
  const std::string missing = MissingLetters(reading.values);
  if (missing.empty()) {
    opened.design = DesignFromTypedValues(reading.values);
  } else if (missing.size() != kDesignLetters.size()) {
    std::fprintf(stderr,
                 "varlock: %s: no value for %s; a design file gives all fourteen values or none\n",
                 path.c_str(), ListedLetters(missing).c_str());
    return false;
  }
  return true;
}

bool SaveDesignFile(const std::string& path, const OpenedFile& opened,
                    const DesignParameters& design) {
  const std::string text = RewriteDesignText(opened.text, design);
  std::string error;
  if (WriteFileAtomically(path, text, error)) return true;
  // The design is not lost: it goes to stderr in the file's own form.
  std::fprintf(stderr, "varlock: %s; the design was not saved:\n%s", error.c_str(), text.c_str());
  return false;
}

}  // namespace

int RunInteractive(const std::optional<std::string>& design_path) {
  OpenedFile opened;
  if (design_path && !OpenDesignFile(*design_path, opened)) return kRefusedStatus;

  // Before the terminal starts, so that characters beyond ASCII are shown and
  // measured as the terminal does. Where no locale is set at all, the
  // terminal is taken to be UTF-8, as the keys it sends are read.
  std::setlocale(LC_ALL, "");
  if (std::string_view(nl_langinfo(CODESET)) == "ANSI_X3.4-1968") {
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }

  std::string refusal;
  const std::unique_ptr<Terminal> terminal = Terminal::Open(refusal);
  if (!terminal) {
    std::fprintf(stderr, "%s\n", refusal.c_str());
    return kRefusedStatus;
  }
  ProgramOutcome outcome;
  {
    Console console(*terminal);
    outcome = RunVarlock(console, opened.design);
  }
  // Quit leaves the screen cleared; every other end leaves the screen as it was.
  terminal->Close(outcome.status == 0);
  if (!outcome.message.empty()) std::fprintf(stderr, "%s\n", outcome.message.c_str());
  if (design_path && outcome.design && !SaveDesignFile(*design_path, opened, *outcome.design)) {
    return kFailedStatus;
  }
  return outcome.status;
}

}  // namespace varlock
