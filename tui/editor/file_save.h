// Writing an editor's text to disk without ever losing the previous version.
#pragma once
#include <string>
#include <string_view>

namespace tui {

enum class SaveResult { saved, cannotCreate, writeFailed };

// The backup name: the extension of the last component replaced by ".BAK"
// (added when there is none).
std::string backupName(const std::string& path);

// Writes `data` to a temporary file beside `path`, flushes it, keeps the old
// file as its backup when asked, then renames the temporary file over `path`
// with the old file's permissions. On failure the temporary file is removed
// and `path` is left as it was.
SaveResult saveFileSafely(const std::string& path, std::string_view data, bool keepBackup);

// Writes `data` beside `path` as "path.save" (or into the current directory as
// `untitledName` when `path` is empty), numbered "....save.1" and on when the
// name is taken, in the home directory when that place is not writable. Never
// overwrites anything. Returns the name written, or "" when nothing could be.
std::string writeEmergencyCopy(const std::string& path, std::string_view data, const std::string& untitledName);

}  // namespace tui
