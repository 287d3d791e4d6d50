/*
 * Turns names written with either slash into host paths, ignoring letter case only where the exact
 * spelling is missing. A lookup tries the whole name as given, then splits it and walks the
 * components from left to right, searching each in the path resolved so far. Creating a file sends
 * just the directory part through that lookup. Nothing is cached: each directory search reads the
 * entries again.
 */
#include "common/dosname.h"

#include <dirent.h>
#include <sys/stat.h>

#include <vector>

#include "common/mazowia.h"

namespace {

// Uses lstat, so a symbolic link counts as existing even when its target is gone.
bool exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

std::string withSlashes(std::string name) {
  for (char& c : name)
    if (c == '\\') c = '/';
  return name;
}

// Finds the entry of dir whose name matches component ignoring case.
std::optional<std::string> matchInDirectory(const std::string& dir, const std::string& component) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return std::nullopt;
  std::optional<std::string> found;
  while (dirent* e = readdir(d)) {
    // Where several entries differ only in case, the first one readdir returns wins.
    if (namesEqualIgnoringCase(e->d_name, component)) {
      found = e->d_name;
      break;
    }
  }
  closedir(d);
  return found;
}

std::vector<std::string> splitComponents(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (c == '/') {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  // The piece after the last slash is added even when empty, so joining the parts with slashes
  // gives the path back: "/a/" becomes "", "a", "".
  parts.push_back(part);
  return parts;
}

// Resolves each component of path in turn; empty components (a leading "/"
// or doubled separators) are kept as they are.
std::optional<std::string> resolveComponents(const std::vector<std::string>& parts) {
  std::string resolved;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (i > 0) resolved += '/';
    if (part.empty() || part == "." || part == "..") {
      resolved += part;
      continue;
    }
    if (exists(resolved + part)) {
      resolved += part;
      continue;
    }
    // After the first component, resolved already ends in a slash; for "/FOO" the directory
    // searched is "/".
    auto match = matchInDirectory(i == 0 ? "" : resolved, part);
    if (!match) return std::nullopt;
    resolved += *match;
  }
  return resolved;
}

}  // namespace

bool namesEqualIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (polishUpCase(static_cast<uint8_t>(a[i])) != polishUpCase(static_cast<uint8_t>(b[i]))) return false;
  return true;
}

std::optional<std::string> resolveExistingPath(const std::string& name) {
  // No file name holds a NUL byte: cut there, the name would find another file.
  if (name.empty() || name.find('\0') != std::string::npos) return std::nullopt;
  if (exists(name)) return name;
  return resolveComponents(splitComponents(withSlashes(name)));
}

std::string resolveCreatePath(const std::string& name) {
  std::string path = withSlashes(name);
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return name;
  std::string dir = path.substr(0, slash);
  std::string last = path.substr(slash + 1);
  // The only slash leads the name, so the directory is the root, and cutting at the slash left it
  // empty.
  if (dir.empty()) return "/" + last;
  auto resolvedDir = resolveExistingPath(dir);
  return (resolvedDir ? *resolvedDir : dir) + "/" + last;
}
