#include "app/interactive.hpp"

#include <langinfo.h>

#include <climits>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string_view>

#include "cli/exit_status.hpp"
#include "console/console.hpp"
#include "shell/driver.hpp"
#include "store/design_load.hpp"
#include "store/file_paths.hpp"
#include "store/recovery_copy.hpp"
#include "store/text_file.hpp"
#include "terminal/terminal.hpp"

namespace varlock {

namespace {

// Ctrl-C is how a user ends without saving: its edits are not kept.
constexpr int kDiscardStatus = 128 + SIGINT;
// Names tried for "keep both": FILE.varlock-1 to FILE.varlock-99.
constexpr int kMostKept = 99;

// A design file as the program opens it: what was read, where its unsaved
// edits would be kept, and the design it holds, if whole.
struct OpenedFile {
  std::string path;
  LoadedDesign loaded;
  std::string recovery;
  DesignSession session;
};

// Unsaved edits of an earlier run, when they are a whole design that the
// file does not already hold.
void FindRecovered(OpenedFile& opened) {
  opened.recovery = RecoveryCopyPath(opened.path);
  if (opened.recovery.empty()) return;
  std::string text;
  std::string error;
  if (ReadTextFile(opened.recovery, text, error) != FileRead::Read) return;
  const DesignFileReading reading = ReadDesignText(text);
  if (!reading.error.empty() || !MissingLetters(reading.values).empty()) return;
  const TypedDesign recovered = WholeTypedDesign(reading.values);
  if (TypedValuesDiffer(opened.loaded.values, recovered)) {
    opened.session.recovered = recovered;
  } else {
    RemoveRecoveryCopy(opened.recovery);
  }
}

bool OpenDesignFile(OpenedFile& opened) {
  const std::string& path = opened.path;
  std::string error;
  if (!LoadDesignFile(path, LoadPurpose::Saving, opened.loaded, error)) {
    std::fprintf(stderr, "varlock: %s\n", error.c_str());
    return false;
  }
  if (!ScreenDesignOf(path, opened.loaded, opened.session.start, error)) {
    std::fprintf(stderr, "varlock: %s\n", error.c_str());
    return false;
  }
  // Told now, while the session can still be left; it runs all the same.
  const std::string refusal = SaveRefusal(path);
  if (!refusal.empty()) {
    std::fprintf(stderr, "varlock: %s cannot be saved: %s; at Q a changed design goes to stderr\n",
                 path.c_str(), refusal.c_str());
  }
  FindRecovered(opened);
  opened.session.changed_on_disk = [&opened](const TypedDesign& typed) {
    return TypedValuesDiffer(opened.loaded.values, typed) &&
           ChangedOnDisk(opened.path, opened.loaded);
  };
  return true;
}

// `path` with ".varlock-N" after it, its name cut to fit a folder.
std::string KeptName(const std::string& path, int number) {
  const std::string end = ".varlock-" + std::to_string(number);
  const std::size_t slash = path.rfind('/');
  const std::size_t name_begin = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t room = NAME_MAX - end.size();
  return path.substr(0, name_begin + std::min(room, path.size() - name_begin)) + end;
}

bool KeepBeside(const std::string& path, const std::string& text, std::string& error) {
  const std::string target = LinkTarget(path);
  for (int number = 1; number <= kMostKept; ++number) {
    const std::string name = KeptName(target, number);
    if (StampOf(name) || LinkTarget(name) != name) continue;
    if (!CreateTextFile(name, text, error)) return false;
    std::fprintf(stderr,
                 "varlock: %s was changed on disk and is left as it is; the design is in %s\n",
                 path.c_str(), name.c_str());
    return true;
  }
  error = "cannot write beside " + path + ": " + KeptName(target, 1) + " to " +
          KeptName(target, kMostKept) + " are all taken";
  return false;
}

// Saves the design left by Q; the design is never lost, and a design that
// did not change is not written at all.
bool SaveDesign(const OpenedFile& opened, const TypedDesign& design, SaveChoice choice) {
  if (!TypedValuesDiffer(opened.loaded.values, design)) return true;
  const std::string text = RewriteDesignText(opened.loaded.text, opened.loaded.values, design);
  std::string error;
  const bool saved = choice == SaveChoice::KeepBoth ? KeepBeside(opened.path, text, error)
                                                    : SaveTextFile(opened.path, text, error);
  if (saved) return true;
  // The design is not lost: it goes to stderr in the file's own form, and
  // is kept for the next run on the file.
  std::fprintf(stderr, "varlock: %s; the design was not saved:\n%s", error.c_str(), text.c_str());
  std::string ignored;
  if (!opened.recovery.empty()) KeepRecoveryCopy(opened.recovery, text, ignored);
  return false;
}

// A run ended by a signal or a lost terminal: its unsaved edits are kept
// where the next run on the file finds them.
void KeepUnsaved(const OpenedFile& opened, const TypedDesign& design) {
  const std::string text = RewriteDesignText(opened.loaded.text, opened.loaded.values, design);
  std::string error = "no state folder (neither XDG_STATE_HOME nor HOME is set)";
  if (!opened.recovery.empty() && KeepRecoveryCopy(opened.recovery, text, error)) {
    std::fprintf(stderr,
                 "varlock: the unsaved design of %s is kept in %s; varlock %s offers it back\n",
                 opened.path.c_str(), opened.recovery.c_str(), opened.path.c_str());
    return;
  }
  std::fprintf(stderr, "varlock: the unsaved design of %s could not be kept: %s:\n%s",
               opened.path.c_str(), error.c_str(), text.c_str());
}

}  // namespace

int RunInteractive(const std::optional<std::string>& design_path) {
  OpenedFile opened;
  if (design_path) {
    opened.path = *design_path;
    if (!OpenDesignFile(opened)) return kRefusedStatus;
  }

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
    outcome = RunVarlock(console, opened.session);
  }
  // Quit leaves the screen cleared; every other end leaves the screen as it was.
  terminal->Close(outcome.status == 0);
  if (!outcome.message.empty()) std::fprintf(stderr, "%s\n", outcome.message.c_str());
  if (!design_path) return outcome.status;
  if (outcome.design) {
    if (!SaveDesign(opened, *outcome.design, outcome.save)) return kFailedStatus;
    RemoveRecoveryCopy(opened.recovery);
  } else if (outcome.unsaved && outcome.status != kDiscardStatus &&
             TypedValuesDiffer(opened.loaded.values, *outcome.unsaved)) {
    KeepUnsaved(opened, *outcome.unsaved);
  } else if (outcome.recovered_used) {
    RemoveRecoveryCopy(opened.recovery);
  }
  return outcome.status;
}

}  // namespace varlock
