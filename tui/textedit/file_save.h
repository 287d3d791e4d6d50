// Writing an editor's text to disk without ever losing the previous version.
#pragma once
#include <string>
#include <string_view>

#include "common/file_replace.h"
#include "tui/textedit/file_text.h"

namespace tui {

enum class SaveResult { saved, cannotCreate, writeFailed };

// The backup name: the extension of the last component replaced by ".BAK"
// (added when there is none).
std::string backupName(const std::string& path);

// How a save replaces the file at target (the end of its links): flushed to
// the disk, the old version kept as its backup when asked, and a copy of the
// old text made for a rewrite in place named NAME.kcedit-old, so that a save
// killed halfway leaves the old text where the user finds it.
common::ReplaceOptions saveOptions(const std::string& target, bool keepBackup);

// Replaces the file at `path` (the target of its links) by `data` through
// the one replacement helper (common/file_replace.h), flushed to the disk,
// keeping the old version as its backup when asked. A file the user may not
// write is cannotCreate. On failure the file and its old backup are as they
// were and no temporary file is left. `stamp`, when given, receives the
// saved file's stamp.
SaveResult saveFileSafely(const std::string& path, std::string_view data, bool keepBackup, DiskStamp* stamp = nullptr);

// Writes `data` beside `path` as "path.save" (or into the current directory as
// `untitledName` when `path` is empty), numbered "....save.1" and on when the
// name is taken, in the home directory when that place is not writable. Never
// overwrites anything. Returns the name written, or "" when nothing could be.
std::string writeEmergencyCopy(const std::string& path, std::string_view data, const std::string& untitledName);

}  // namespace tui
