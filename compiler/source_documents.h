// Source texts supplied from memory for a compile, by host path: an editor's
// open buffers, which may differ from the files on disk or not exist there at
// all. Every name kc opens (the main source, #WSTAW, KC.CFG) is looked for
// among them as well as on the host, with kc's DOS-style matching.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "compiler/compile_state.h"

namespace kc {

class SourceDocuments {
public:
  // text: the bytes kc would read (Mazowia, CR LF); it must outlive the
  // compiles that use it. A later text for the same path replaces it.
  void supply(const std::string& hostPath, std::string_view text);
  // Names that are not absolute are taken from here instead of the current
  // directory, for the host's files as for the supplied ones.
  void setDirectory(std::string directory) { directory_ = std::move(directory); }

  // Where a name resolves: a supplied text as named, else a host entry as
  // named or DOS-style, else a supplied text matched DOS-style.
  struct Found {
    std::string hostPath;
    const std::string_view* text = nullptr;  // none: a host file
  };
  std::optional<Found> resolve(const std::string& name) const;
  const std::string_view* find(const std::string& hostPath) const;
  // The host file's device and inode when it exists, else one of our own
  // that no host file has, so include chains still tell texts apart.
  FileIdentity identityOf(const std::string& hostPath) const;

private:
  std::string absolute(const std::string& name) const;

  std::string directory_;
  std::map<std::string, std::string_view> texts_;  // by lexically normal path
};

// The text supplied for hostPath to the running compile, or nullptr: the
// readers that go back to a file for lines and columns read it from here.
const std::string_view* suppliedText(const std::string& hostPath);

}  // namespace kc
