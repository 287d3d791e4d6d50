// What drive C: needs of the host's file system beyond open, read and
// write: real paths, directory listings, free space. POSIX calls only, so
// the same DOS runs on Linux and on WASI, whose file system has no links
// to follow and no /proc.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace runner {

// The path with links followed and "." and ".." gone; "" when it does not exist.
std::string realPath(const std::string& path);
// The real path of what descriptor fd (opened as path) refers to.
std::string realPathOfOpened(int fd, const std::string& path);
// "/a/b" -> "/a", "b" -> ".".
std::string parentOf(const std::string& path);
// The entries' names, without "." and "..": nothing when it cannot be read.
std::vector<std::string> directoryEntries(const std::string& path);
bool isEmptyDirectory(const std::string& path);
// chmod; WASI keeps no modes, so there it is done at once.
bool setMode(const std::string& path, unsigned mode);
// Both name the same file or directory.
bool sameFile(const std::string& a, const std::string& b);

struct DiskSpace {
  uint64_t available = 0, capacity = 0;
};
std::optional<DiskSpace> diskSpaceOf(const std::string& path);

}  // namespace runner
