#include "common/dos_name.h"

#include <dirent.h>
#include <sys/stat.h>

#include <ctime>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/mazowia.h"
#include "common/posix_files.h"
#include "common/split_text.h"

namespace common {

namespace {

std::string withSlashes(std::string name) {
  for (char& c : name)
    if (c == '\\') c = '/';
  return name;
}

// A directory's entries by upper-cased name (the first in the system's order
// wins), kept while the directory is unchanged: a long include chain whose
// names differ in case from the files would otherwise read its directory once
// for every name.
struct Listing {
  timespec modified{};
  std::unordered_map<std::string, std::string> byUpperName;
};

// File times tick coarsely: a listing read this soon after a change to its
// directory may miss an entry made in the same tick, so it is read again.
constexpr long settleNanoseconds = 50'000'000;

bool settledSince(const timespec& modified, const timespec& now) {
  long long elapsed = (now.tv_sec - modified.tv_sec) * 1'000'000'000LL + (now.tv_nsec - modified.tv_nsec);
  return elapsed > settleNanoseconds;
}

Listing readListing(const char* path, const timespec& modified) {
  Listing listing{modified, {}};
  if (DIR* d = opendir(path)) {
    while (dirent* e = readdir(d)) listing.byUpperName.emplace(polishUpCase(std::string(e->d_name)), e->d_name);
    closedir(d);
  }
  return listing;
}

// Finds the entry of dir whose name matches component ignoring case.
std::optional<std::string> matchInDirectory(const std::string& dir, const std::string& component) {
  static std::map<std::pair<dev_t, ino_t>, Listing> listings;
  const char* path = dir.empty() ? "." : dir.c_str();
  struct stat st;
  if (stat(path, &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  const auto key = std::make_pair(st.st_dev, st.st_ino);
  auto cached = listings.find(key);
  bool current = cached != listings.end() && cached->second.modified.tv_sec == st.st_mtim.tv_sec &&
                 cached->second.modified.tv_nsec == st.st_mtim.tv_nsec;
  Listing fresh;
  if (!current) {
    fresh = readListing(path, st.st_mtim);
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (settledSince(st.st_mtim, now)) {
      cached = listings.insert_or_assign(key, std::move(fresh)).first;
      current = true;
    }
  }
  const Listing& listing = current ? cached->second : fresh;
  auto found = listing.byUpperName.find(polishUpCase(component));
  if (found == listing.byUpperName.end()) return std::nullopt;
  return found->second;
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
    if (nameExists(resolved + part)) {
      resolved += part;
      continue;
    }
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
  if (nameExists(name)) return name;
  return resolveComponents(splitAt(withSlashes(name), '/'));
}

std::string resolveCreatePath(const std::string& name) {
  std::string path = withSlashes(name);
  if (path.find('/') == std::string::npos) return path;
  std::string dir = directoryOf(path);
  if (dir == "/") return path;  // the root needs no matching
  auto resolvedDir = resolveExistingPath(dir);
  return (resolvedDir ? *resolvedDir : dir) + "/" + baseNameOf(path);
}

}  // namespace common
