// Where a design-file session keeps what it must not lose, and how it
// saves: on disk for the terminal program (DiskPolicy), in memory and as
// downloads for the web page (MemoryPolicy).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/design_load.hpp"
#include "store/recovery_copy.hpp"

namespace varlock {

class SessionPolicy {
 public:
  SessionPolicy() = default;
  SessionPolicy(const SessionPolicy&) = delete;
  SessionPolicy& operator=(const SessionPolicy&) = delete;
  virtual ~SessionPolicy() = default;

  // The one name of the file at `path` that its kept edits are found by.
  virtual std::string KeyOf(const std::string& path) const = 0;

  // Why unsaved edits can be neither kept nor offered back; empty when they can.
  virtual std::string KeepingRefusal() const = 0;
  // The edits kept for the file of `key`, oldest first.
  virtual std::vector<RecoveryCopy> KeptEdits(const std::string& key) const = 0;
  // Keeps `copy` as a copy of its own, never over another; `copy.path` says where.
  virtual bool KeepEdits(RecoveryCopy& copy, std::string& error) = 0;
  virtual void Forget(const RecoveryCopy& copy) = 0;

  // Why the file at `path` cannot be saved; empty when nothing can be seen
  // in the way before trying.
  virtual std::string SaveRefusal(const std::string& path) const = 0;
  virtual bool Save(const std::string& path, std::string_view text, std::string& error) = 0;
  // Saves `text` beside the file at `path`, never over a file; `where` names it.
  virtual bool SaveBeside(const std::string& path, std::string_view text, std::string& where,
                          std::string& error) = 0;
  // Whether the file is no longer what `loaded` read.
  virtual bool ChangedOnDisk(const std::string& path, const LoadedDesign& loaded) const = 0;
};

}  // namespace varlock
