/*
 * Maps lexically normal paths to views of supplied texts and answers lookups from that map. Keys
 * and lookups alike pass through normalPath, so different spellings of one path meet in one entry.
 * resolve turns a name into a path and perhaps a text; that path can then go to identityOf, while
 * suppliedText reaches find through the compile state.
 */
#include "compiler/source_documents.h"

#include <sys/stat.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "common/dos_name.h"

namespace kc {

namespace {

// A path as the supplied texts are kept: "\" read as "/", "." and ".." gone
// (by hand: the WebAssembly build's C++ library has no std::filesystem).
std::string normalPath(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  const bool absolute = !path.empty() && path[0] == '/';
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    const std::string part = path.substr(start, end - start);
    // "a/../../b" becomes "../b", since a relative path keeps a ".." with nothing left to remove;
    // "/../b" becomes "/b".
    if (part == ".." && !parts.empty() && parts.back() != "..")
      parts.pop_back();
    else if (part == ".." ? !absolute : !part.empty() && part != ".")
      parts.push_back(part);
    start = end + 1;
  }
  std::string normal = absolute ? "/" : "";
  for (size_t i = 0; i < parts.size(); ++i) normal += (i ? "/" : "") + parts[i];
  return normal.empty() ? "." : normal;
}

bool isAbsolute(const std::string& name) { return !name.empty() && (name[0] == '/' || name[0] == '\\'); }

}  // namespace

void SourceDocuments::supply(const std::string& hostPath, std::string_view text) {
  texts_.insert_or_assign(normalPath(hostPath), text);
}

std::string SourceDocuments::absolute(const std::string& name) const {
  if (directory_.empty() || isAbsolute(name)) return name;
  return directory_ + "/" + name;
}

const std::string_view* SourceDocuments::find(const std::string& hostPath) const {
  if (texts_.empty()) return nullptr;
  const auto found = texts_.find(normalPath(hostPath));
  // Points into the map's node, so supplying other paths leaves it valid.
  return found != texts_.end() ? &found->second : nullptr;
}

std::optional<SourceDocuments::Found> SourceDocuments::resolve(const std::string& name) const {
  if (name.empty() || name.find('\0') != std::string::npos) return std::nullopt;
  const std::string path = absolute(name);
  if (const auto exact = texts_.find(normalPath(path)); exact != texts_.end())
    return Found{exact->first, &exact->second};
  if (auto onHost = common::resolveExistingPath(path)) {
    // The host's match may be spelled otherwise than the name asked for; a text supplied under
    // that spelling still wins over the disk.
    if (const auto* text = find(*onHost)) return Found{normalPath(*onHost), text};
    return Found{*onHost};
  }
  const std::string wanted = normalPath(path);
  // Among keys that differ only in case, the first in map order wins.
  for (const auto& [supplied, text] : texts_)
    if (common::namesEqualIgnoringCase(supplied, wanted)) return Found{supplied, &text};
  return std::nullopt;
}

FileIdentity SourceDocuments::identityOf(const std::string& hostPath) const {
  struct stat st;
  if (::stat(hostPath.c_str(), &st) == 0) return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
  const auto at = texts_.find(normalPath(hostPath));
  // The number is the entry's position in the map, so supplying a path that sorts earlier shifts
  // it: identities compare only while the map is unchanged.
  return {std::numeric_limits<uint64_t>::max(), static_cast<uint64_t>(std::distance(texts_.begin(), at))};
}

const std::string_view* suppliedText(const std::string& hostPath) {
  const SourceDocuments* documents = state().documents;
  return documents ? documents->find(hostPath) : nullptr;
}

}  // namespace kc
