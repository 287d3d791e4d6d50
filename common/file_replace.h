// Replacing a regular file by new content so that a failure at any point,
// a signal included, leaves the old text whole, and the file stays what it
// was: its mode, owner, group, extended attributes and every one of its names.
//
// The usual way is a new file in the same directory that gets the old
// file's mode, owner, group and extended attributes and is then renamed over
// the name; where the file system allows (O_TMPFILE) it has no name until
// then, so a process killed on the way leaves nothing behind. Where one of
// those cannot be given to it, or the file has more than one name, the new
// content is written into the file itself, but only after a full copy of the
// old content stands beside it under a name a user finds (NAME plus the
// copy's suffix); a failure restores the file from that copy, which is
// removed after success (or becomes the backup). A process killed meanwhile
// leaves the copy, perhaps the only whole old text: a copy already there is
// never written over, and the replacement is refused.
// A file the user may not write is refused, and so is one in a directory
// where neither a temporary file nor a copy can be made.
#pragma once
#include <sys/stat.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "common/replace_cleanup.h"

namespace common {

enum class ReplaceStatus { done, cannotCreate, writeFailed };

struct ReplaceOptions {
  // Where the previous version is kept ("" for nowhere). It is replaced only
  // once the new content is in place; when the new content goes into the
  // file itself, it is a real copy, never a second name of the file.
  std::string backupPath;
  bool sync = false;  // the new content reaches the disk before it takes the name
  // Ends the name of the copy of the old text made beside a file rewritten in
  // place; each program names it after itself, so the copy tells who left it.
  std::string oldCopySuffix = ".old";
};

// The file a chain of symbolic links ends at (the path itself when it is no
// link; it need not exist), so that replacing it keeps the links. A link in
// /proc ends the chain: it stands for an open file. Nothing for a loop or a
// link that cannot be read.
std::optional<std::string> linkTarget(std::string path);

class FileReplacement {
public:
  FileReplacement() = default;
  ~FileReplacement();  // without a commit, the file is as it was and nothing is left beside it
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Prepares the replacement of the regular file at path (or the target of
  // its links), or its creation when it does not exist.
  ReplaceStatus open(const std::string& path, const ReplaceOptions& options = {});

  // What to read the old content through when fd is open on the file being
  // replaced: the copy, when the new content goes into the file itself;
  // otherwise fd itself.
  int readerFor(int fd) const;

  bool write(const void* data, size_t n);

  // Puts the new content in place; on failure the file is as it was.
  ReplaceStatus commit();

  // Gives up, as the destructor does: whatever is pending is undone (nothing after a commit).
  void cancel();

  // After a commit: the file as it is now on disk.
  const struct stat& written() const { return written_; }
  // Set when a failure could not be undone: the copy holding the old text.
  const std::string& keptCopy() const { return keptCopy_; }
  // Set when open was refused because the copy of an earlier, killed
  // rewrite is still beside the file.
  const std::string& leftCopy() const { return leftCopy_; }

private:
  enum class Start { ready, failed, notKept };  // notKept: owner, group or attributes
  Start startTemporary(mode_t mode);
  ReplaceStatus startInPlace();
  ReplaceStatus copyOldContent();
  ReplaceStatus nameCopy();
  bool nameNewContent();
  bool writeInPlace(const char* data, size_t n);
  ReplaceStatus commitTemporary();
  ReplaceStatus commitInPlace();
  bool keepOldAsBackup(std::string& backupTemporary) const;
  void forgetPending();
  void closeAll();

  std::string target_;
  std::string backupPath_;
  std::string oldCopySuffix_;
  bool sync_ = false;
  std::optional<struct stat> old_;
  bool inPlace_ = false;
  int fd_ = -1;            // where the new content goes
  int copyReader_ = -1;    // in place: the copy, for a caller that reads the file
  off_t offset_ = 0;       // in place: bytes written so far
  std::string temporary_;  // the named new content, or in place the named copy
  PendingReplacement pending_;
  struct stat written_ {};
  std::string keptCopy_;
  std::string leftCopy_;
};

// Replaces (or creates) the file with the whole content at once; `written`,
// when given, receives the file as it is on disk afterwards.
ReplaceStatus replaceFile(const std::string& path, std::string_view content, const ReplaceOptions& options,
                          struct stat* written = nullptr);

}  // namespace common
