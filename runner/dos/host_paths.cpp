/*
 * Asks the host about paths, directories and free space, keeping nothing between calls. Under WASI
 * a path is resolved as text once it is known to exist, and modes and disk space get fixed
 * answers; elsewhere the system is asked. Failures come back in the result, as an empty string, an
 * empty list, nullopt or false.
 */
#include "runner/dos/host_paths.h"

#include <dirent.h>
#include <sys/stat.h>
#ifndef __wasi__
#include <sys/statvfs.h>
#endif

#include <climits>
#include <cstdlib>

#include "common/split_text.h"

namespace runner {

#ifdef __wasi__
// No links exist, so the path made plain is the real one.
std::string realPath(const std::string& path) {
  struct stat st;
  // The work on the text below would accept a name that does not exist, so existence is settled
  // first.
  if (::stat(path.c_str(), &st) != 0) return {};
  std::vector<std::string> parts;
  for (std::string& part : common::splitAt(path, '/')) {
    if (part == "..") {
      // A ".." at the root stays there. "/a/./b//../c" collects a and b, drops b and ends as
      // "/a/c".
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(std::move(part));
    }
  }
  std::string real;
  for (const std::string& p : parts) real += "/" + p;
  return real.empty() ? "/" : real;
}

// The descriptor is not used here: the answer follows the name.
std::string realPathOfOpened(int, const std::string& path) { return realPath(path); }

bool setMode(const std::string&, unsigned) { return true; }

// The playground's drive lives in memory: it shows as the largest a DOS tells.
std::optional<DiskSpace> diskSpaceOf(const std::string&) { return DiskSpace{UINT32_MAX, UINT32_MAX}; }
#else
std::string realPath(const std::string& path) {
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

// The link under /proc leads to the file actually opened, even if the name has since come to mean
// another.
std::string realPathOfOpened(int fd, const std::string&) { return realPath("/proc/self/fd/" + std::to_string(fd)); }

bool setMode(const std::string& path, unsigned mode) { return ::chmod(path.c_str(), mode) == 0; }

std::optional<DiskSpace> diskSpaceOf(const std::string& path) {
  struct statvfs st;
  if (::statvfs(path.c_str(), &st) != 0) return std::nullopt;
  // f_bavail counts the blocks open to ordinary users, in units of f_frsize. Widening before the
  // product keeps large disks from overflowing where these fields have 32 bits.
  return DiskSpace{uint64_t{st.f_bavail} * st.f_frsize, uint64_t{st.f_blocks} * st.f_frsize};
}
#endif

std::string parentOf(const std::string& path) {
  // Slashes at the end do not count: for "/a/b//" end is at b and the result is "/a".
  size_t end = path.find_last_not_of('/');
  if (end == std::string::npos) return path.empty() ? "." : "/";
  const size_t slash = path.rfind('/', end);
  if (slash == std::string::npos) return ".";
  // Skips a run of slashes between the parts, so "a//b" gives "a"; when only slashes are left, as
  // for "/a", the parent is the root.
  end = path.find_last_not_of('/', slash);
  return end == std::string::npos ? "/" : path.substr(0, end + 1);
}

namespace {

// Nothing when the directory cannot be read.
std::optional<std::vector<std::string>> readEntries(const std::string& path) {
  DIR* dir = ::opendir(path.c_str());
  if (!dir) return std::nullopt;
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir)) {
    // Copied at once, since the next readdir may overwrite the entry.
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

}  // namespace

std::vector<std::string> directoryEntries(const std::string& path) {
  // A directory that cannot be read looks empty here; isEmptyDirectory tells the two apart.
  return readEntries(path).value_or(std::vector<std::string>{});
}

bool isEmptyDirectory(const std::string& path) {
  const auto entries = readEntries(path);
  // False for a directory that cannot be read, so it is not mistaken for an empty one.
  return entries && entries->empty();
}

bool sameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  // An inode number is unique only within its device, so both are compared. stat follows links, so
  // a link and its target are the same file; a missing name equals nothing.
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace runner
