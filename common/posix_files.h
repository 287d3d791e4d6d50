// Small POSIX file steps that every program needs the same way.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace common {

// Writes all n bytes, going on after short writes and interruptions; false
// on an error (errno tells which).
bool writeAll(int fd, const void* data, size_t n);
inline bool writeAll(int fd, std::string_view data) { return writeAll(fd, data.data(), data.size()); }

// Reads up to n bytes, going on after interruptions; -1 on an error.
ssize_t readSome(int fd, void* buffer, size_t n);

// The parts of a path around its last slash: the directory ("." when there
// is none, "/" for the root) and the name after it.
std::string directoryOf(const std::string& path);
std::string baseNameOf(const std::string& path);

// Whether anything, a dangling link included, has this name.
bool nameExists(const std::string& path);

// The permissions a newly created file gets: 0666 less the umask.
mode_t newFileMode();

}  // namespace common
