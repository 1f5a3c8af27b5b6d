// Unsaved edits of a design file, kept when the program is ended by a
// signal (a closed terminal, a dropped connection, SIGTERM) so that the next
// session on the same file can offer them back. The copies live in the
// user's state folder, $XDG_STATE_HOME/varlock/recovery or else
// ~/.local/state/varlock/recovery, where a read-only design folder or a
// long file name cannot stand in the way; each is a design file, named by
// the absolute path of the file it belongs to.
#pragma once

#include <string>
#include <string_view>

namespace varlock {

// Where the unsaved edits of the design file `path` are kept; empty when
// neither XDG_STATE_HOME nor HOME is set.
std::string RecoveryCopyPath(const std::string& path);

// Writes the copy at `copy` (from RecoveryCopyPath), making its folders
// readable by the user alone.
bool KeepRecoveryCopy(const std::string& copy, std::string_view text, std::string& error);

void RemoveRecoveryCopy(const std::string& copy);

}  // namespace varlock
