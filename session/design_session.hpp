// The session on one design file, for both faces of the program: it opens
// the file, finds the unsaved edits that earlier sessions kept for it and
// offers them, tells what stands in the way of saving, asks at Q about a
// change made on disk, and at the end saves, keeps both or keeps the
// unsaved edits, all where its policy says. A session removes only kept
// edits that it offered and that were discarded, saved or kept anew; it
// never replaces another session's.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/design_row.hpp"
#include "session/session_policy.hpp"
#include "store/design_load.hpp"

namespace varlock {

// Unsaved edits kept by an earlier session on the file, offered back: only
// the values that session changed, to be applied onto the file as it is now.
struct OfferedEdits {
  std::array<std::optional<double>, kDesignValueCount> changed{};
  bool file_changed = false;  // the file was changed since those edits were made
};

// How the screen program ended, as the session needs it.
struct SessionEnd {
  std::optional<TypedDesign> quit_with;  // the design that Q left, to be saved
  bool keep_both = false;                // Q's answer to a change on disk: beside it
  std::optional<TypedDesign> unsaved;    // at any other end, the last whole design
  bool discard = false;                  // ended by the user's way out without saving
  std::vector<bool> used;                // the answers to the offers, in turn
};

class FileSession {
 public:
  FileSession(std::string path, SessionPolicy& policy);

  // Loads the file for saving; false, with one line for the user that
  // begins "varlock: ", when it cannot be opened.
  bool Open(std::string& error);

  // What the screen program runs on: the file's whole design (or none),
  // the kept edits to offer, and a notice of what will not work (a file
  // that cannot be saved, edits that cannot be kept), names escaped.
  const std::optional<TypedDesign>& start() const { return start_; }
  const std::vector<OfferedEdits>& offers() const { return offers_; }
  const std::string& notice() const { return notice_; }
  // The file's readings made at the station, as its "measured =" lines hold them.
  const std::vector<MeasurementLine>& measurements() const { return loaded_.measurements; }

  // Asked at Q: whether saving `design` would write over a change made to
  // the file since it was read.
  bool WouldWriteOverChange(const TypedDesign& design) const;

  // The design as the file would be saved: only its changed values rewritten.
  std::string TextOf(const TypedDesign& design) const;

  // Ends the session as the program ended. Lines for the user, each
  // beginning "varlock: " and with names escaped, are added to `report`
  // (with the design in the file's own form where it could not be saved).
  // False when the design that Q left could not be saved.
  bool Finish(const SessionEnd& end, std::string& report);

 private:
  // `kept` is false when the design is neither saved nor kept anew.
  bool Save(const TypedDesign& design, bool keep_both, std::string& report, bool& kept);
  bool KeepUnsaved(const TypedDesign& design, std::string& report);

  std::string path_;
  SessionPolicy& policy_;
  LoadedDesign loaded_;
  std::optional<TypedDesign> start_;
  std::string key_;
  std::vector<RecoveryCopy> offered_;
  std::vector<OfferedEdits> offers_;
  std::string notice_;
};

}  // namespace varlock
