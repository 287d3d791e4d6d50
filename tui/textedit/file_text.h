// Naming and reading the files that editors hold.
#pragma once
#include <sys/stat.h>

#include <cstddef>
#include <optional>
#include <string>

#include "common/posix_files.h"

namespace tui {

inline constexpr std::size_t maxPathLength = 255;

// The process's current directory as last named: once it is removed (and
// can no longer be named) it stays the path it had, so names are never
// taken as being somewhere else. "" when it was never known.
std::string currentDirectory();

// The name made absolute against currentDirectory(), with "." and ".."
// taken out; "" when the result is longer than maxPathLength (never cut) or
// the current directory was never known.
std::string fullPathOf(const std::string& name);

using common::baseNameOf;
using common::directoryOf;
// name inside directory; a name from the root, or one in no known
// directory (""), stays as it is.
std::string joinPath(const std::string& directory, const std::string& name);

// What a file on disk was when an editor last read or wrote it: another
// program that changed it since shows in one of these.
struct DiskStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    static DiskStamp of(const struct stat& st);
    bool sameFile(const DiskStamp& other) const { return device == other.device && inode == other.inode; }
    bool operator==(const DiskStamp& other) const;
};
// The stamp of the file a path names now (through its links); nothing when there is none.
std::optional<DiskStamp> diskStampOf(const std::string& path);

enum class LoadResult { loaded, unreadable, tooLarge };

// Reads a regular file of at most `limit` bytes, byte for byte; `stamp`,
// when given, receives the file's stamp.
LoadResult loadTextFile(const std::string& path, std::size_t limit, std::string& bytes, DiskStamp* stamp = nullptr);

}  // namespace tui
