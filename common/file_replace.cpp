#include "common/file_replace.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/random.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "common/posix_files.h"

namespace common {

namespace {

constexpr int maxLinkHops = 40;
// A temporary file is named after its file: a dot, the name, six random
// characters. A long name is cut so the result still fits a directory entry.
constexpr size_t maxNameInTemporary = 240;
constexpr int freshNameTries = 100;

// A name beside `path` that no file had a moment ago: ".NAME.XXXXXX".
std::string freshNameBeside(const std::string& path) {
  static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char random[6] = {};
  if (::getrandom(random, sizeof random, 0) != sizeof random)
    for (unsigned char& r : random) r = static_cast<unsigned char>(::rand());
  std::string name = directoryOf(path) + "/." + baseNameOf(path).substr(0, maxNameInTemporary) + ".";
  for (unsigned char r : random) name += letters[r % (sizeof letters - 1)];
  return name;
}

// Gives something a fresh name beside `path` through make(name), which
// fails with EEXIST when the name is taken; the name made, or "".
template <typename Make>
std::string makeUnderFreshName(const std::string& path, Make make) {
  for (int tries = 0; tries < freshNameTries; ++tries) {
    std::string name = freshNameBeside(path);
    if (make(name)) return name;
    if (errno != EEXIST) break;
  }
  return "";
}

// Creates a fresh file beside `path`, named after it, and returns its
// descriptor; -1 (and `created` empty) when the directory takes no new file.
int createBeside(const std::string& path, std::string& created) {
  int fd = -1;
  created = makeUnderFreshName(path, [&](const std::string& name) {
    fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    return fd >= 0;
  });
  return fd;
}

std::string procPathOf(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Whether an unnamed file can be given a name later: through /proc, which
// needs no privilege (a descriptor alone takes CAP_DAC_READ_SEARCH).
bool nameableLater(int fd) {
  struct stat open, viaProc;
  return ::fstat(fd, &open) == 0 && ::stat(procPathOf(fd).c_str(), &viaProc) == 0 && open.st_dev == viaProc.st_dev &&
         open.st_ino == viaProc.st_ino;
}

// A new file in the directory of `path`, without a name where the file
// system allows, so a killed process leaves nothing; else named beside it
// (`created`, which the caller removes on failure).
int createUnnamedBeside(const std::string& path, std::string& created) {
  created.clear();
  int fd = ::open(directoryOf(path).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0 && nameableLater(fd)) return fd;
  if (fd >= 0) ::close(fd);
  return createBeside(path, created);
}

// Gives the unnamed file open as fd the name `name`, never over another file.
bool nameUnnamed(int fd, const std::string& name) {
  return ::linkat(AT_FDCWD, procPathOf(fd).c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Moves the named file `from` to `to` where no file is; false (EEXIST when
// one is) otherwise. A second name where the file system allows, else a
// rename that takes no existing name.
bool moveToFreeName(const std::string& from, const std::string& to) {
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return true;
  }
  if (errno == EEXIST) return false;
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

// Renames `from` over `to`, holding the file `to` names open meanwhile: its
// blocks are then freed when it is closed, not in the rename (a large
// file's take long), so the name `from` goes as soon as it came.
bool renameOverHeldFile(const std::string& from, const std::string& to) {
  int held = ::open(to.c_str(), O_PATH | O_CLOEXEC);
  bool renamed = ::rename(from.c_str(), to.c_str()) == 0;
  if (held >= 0) ::close(held);
  return renamed;
}

bool copyBytes(int from, int to) {
  char block[1 << 16];
  for (;;) {
    ssize_t got = readSome(from, block, sizeof block);
    if (got <= 0) return got == 0;
    if (!writeAll(to, block, static_cast<size_t>(got))) return false;
  }
}

bool copyFileInto(const std::string& from, int to) {
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  bool ok = copyBytes(in, to);
  ::close(in);
  return ok;
}

// The temporary file gets the old file's owner and group where they differ
// from its own; false when that is not allowed.
bool giveOwner(int fd, const struct stat& old) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return false;
  return (st.st_uid == old.st_uid && st.st_gid == old.st_gid) || ::fchown(fd, old.st_uid, old.st_gid) == 0;
}

// A copy of the old text (a backup, or the one kept beside a file rewritten
// in place) belongs to the file's owner and group as far as the writer may
// give them, so the owner can still read it; else to the writer.
void giveOwnerIfAllowed(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
}

// The names of the extended attributes of a file (by path) or of an open
// one (path empty); nothing when they cannot be listed.
std::optional<std::vector<std::string>> attributeNames(const std::string& path, int fd) {
  auto list = [&](char* names, size_t size) {
    return path.empty() ? ::flistxattr(fd, names, size) : ::listxattr(path.c_str(), names, size);
  };
  ssize_t size = list(nullptr, 0);
  if (size < 0) return errno == ENOTSUP ? std::optional<std::vector<std::string>>({}) : std::nullopt;
  std::string names(static_cast<size_t>(size), '\0');
  size = list(names.data(), names.size());
  if (size < 0) return std::nullopt;
  std::vector<std::string> result;
  for (size_t at = 0; at < static_cast<size_t>(size); at = names.find('\0', at) + 1)
    result.emplace_back(names.c_str() + at);
  return result;
}

bool copyAttribute(const std::string& from, int to, const std::string& name) {
  ssize_t length = ::getxattr(from.c_str(), name.c_str(), nullptr, 0);
  if (length < 0) return false;
  std::string value(static_cast<size_t>(length), '\0');
  return ::getxattr(from.c_str(), name.c_str(), value.data(), value.size()) == length &&
         ::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) == 0;
}

// The temporary file gets the old file's extended attributes (its access
// control lists among them) and loses those it was born with that the old
// file lacks (an access list from the directory's default); false when one
// of them cannot be set or taken away.
bool copyAttributes(const std::string& from, int to) {
  auto wanted = attributeNames(from, -1);
  auto born = attributeNames("", to);
  if (!wanted || !born) return false;
  for (const std::string& name : *wanted)
    if (!copyAttribute(from, to, name)) return false;
  for (const std::string& name : *born)
    if (std::find(wanted->begin(), wanted->end(), name) == wanted->end() && ::fremovexattr(to, name.c_str()) != 0)
      return false;
  return true;
}

// Append-only or immutable (chattr +a, +i): open for writing, maybe, but
// neither renamed over nor rewritten from its start.
bool mayNotBeRewritten(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  int flags = 0;
  bool known = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (fd >= 0) ::close(fd);
  return known && (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0;
}

// The links of /proc (/proc/self/fd/1 behind /dev/stdout) name open files,
// not paths: "pipe:[1234]", or a file that is written through the descriptor.
bool onProcFs(const std::string& directory) {
  struct statfs fs;
  return ::statfs(directory.c_str(), &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

}  // namespace

std::optional<std::string> linkTarget(std::string path) {
  for (int hop = 0; hop < maxLinkHops; ++hop) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) || onProcFs(directoryOf(path))) return path;
    std::string link(static_cast<size_t>(st.st_size) + 1, '\0');
    ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
    if (length <= 0 || static_cast<size_t>(length) >= link.size()) return std::nullopt;
    link.resize(static_cast<size_t>(length));
    path = link[0] == '/' ? link : directoryOf(path) + "/" + link;
  }
  return std::nullopt;
}

FileReplacement::~FileReplacement() { cancel(); }

ReplaceStatus FileReplacement::open(const std::string& path, const ReplaceOptions& options) {
  auto target = linkTarget(path);
  if (!target) return ReplaceStatus::cannotCreate;
  target_ = *target;
  sync_ = options.sync;
  oldCopySuffix_ = options.oldCopySuffix;
  struct stat st;
  if (::stat(target_.c_str(), &st) != 0)
    return errno == ENOENT && startTemporary(newFileMode()) == Start::ready ? ReplaceStatus::done
                                                                            : ReplaceStatus::cannotCreate;
  // What the user may not write is not replaced either.
  if (!S_ISREG(st.st_mode) || ::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0 ||
      mayNotBeRewritten(target_))
    return ReplaceStatus::cannotCreate;
  old_ = st;
  if (options.backupPath != target_) backupPath_ = options.backupPath;
  if (st.st_nlink == 1) {
    Start start = startTemporary(st.st_mode & 07777);
    if (start != Start::notKept) return start == Start::ready ? ReplaceStatus::done : ReplaceStatus::cannotCreate;
  }
  return startInPlace();
}

FileReplacement::Start FileReplacement::startTemporary(mode_t mode) {
  SignalBlock block;
  fd_ = createUnnamedBeside(target_, temporary_);
  if (fd_ < 0) return Start::failed;
  if (!temporary_.empty()) pending_.temporary = temporary_.c_str();
  registerPendingReplacement(&pending_);
  if (old_ && !(giveOwner(fd_, *old_) && copyAttributes(target_, fd_))) {
    cancel();
    return Start::notKept;
  }
  // After the owner: a change of owner clears the set-user and set-group bits.
  if (::fchmod(fd_, mode) == 0) return Start::ready;
  cancel();
  return Start::failed;
}

// The file keeps its inode, so its owner, group and other names; the copy
// is complete, and named, before the first byte of the file changes. The
// copy of a killed rewrite is the only whole old text: it is never replaced.
ReplaceStatus FileReplacement::startInPlace() {
  inPlace_ = true;
  if (nameExists(target_ + oldCopySuffix_)) {
    leftCopy_ = target_ + oldCopySuffix_;
    return ReplaceStatus::cannotCreate;
  }
  fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd_ < 0) return ReplaceStatus::cannotCreate;
  {
    SignalBlock block;
    pending_.copyFd = createUnnamedBeside(target_, temporary_);
    if (pending_.copyFd < 0) {
      cancel();
      return ReplaceStatus::cannotCreate;
    }
    if (!temporary_.empty()) pending_.temporary = temporary_.c_str();  // until the copy is whole, undoing removes it
    registerPendingReplacement(&pending_);
  }
  ReplaceStatus status = copyOldContent();
  if (status == ReplaceStatus::done) status = nameCopy();
  if (status != ReplaceStatus::done) {
    cancel();
    return status;
  }
  SignalBlock block;
  pending_.fileFd = fd_;
  return ReplaceStatus::done;
}

// On this path the copy is the only whole old text: it goes to the disk
// before the file is touched. A file that cannot be read cannot be copied,
// and is refused.
ReplaceStatus FileReplacement::copyOldContent() {
  int in = ::open(target_.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return ReplaceStatus::cannotCreate;
  struct stat st;
  giveOwnerIfAllowed(pending_.copyFd, *old_);
  bool ok = copyBytes(in, pending_.copyFd) && ::fchmod(pending_.copyFd, old_->st_mode & 0777) == 0 &&
            ::fsync(pending_.copyFd) == 0 && ::fstat(pending_.copyFd, &st) == 0;
  ::close(in);
  if (!ok) return ReplaceStatus::writeFailed;
  pending_.oldSize = st.st_size;
  return ReplaceStatus::done;
}

// The whole copy takes its name beside the file, where a user finds it
// should the process be killed while the file is rewritten, and is opened
// for a caller that reads the file.
ReplaceStatus FileReplacement::nameCopy() {
  std::string name = target_ + oldCopySuffix_;
  SignalBlock block;
  bool named = temporary_.empty() ? nameUnnamed(pending_.copyFd, name) : moveToFreeName(temporary_, name);
  if (!named) {
    if (errno == EEXIST) leftCopy_ = name;  // another run was quicker
    return ReplaceStatus::cannotCreate;
  }
  temporary_ = name;
  pending_.temporary = temporary_.c_str();
  copyReader_ = ::open(temporary_.c_str(), O_RDONLY | O_CLOEXEC);
  return copyReader_ >= 0 ? ReplaceStatus::done : ReplaceStatus::writeFailed;
}

int FileReplacement::readerFor(int fd) const {
  struct stat st;
  if (!inPlace_ || copyReader_ < 0 || ::fstat(fd, &st) != 0) return fd;
  return st.st_dev == old_->st_dev && st.st_ino == old_->st_ino ? copyReader_ : fd;
}

bool FileReplacement::write(const void* data, size_t n) {
  if (fd_ < 0) return false;
  return inPlace_ ? writeInPlace(static_cast<const char*>(data), n) : writeAll(fd_, data, n);
}

bool FileReplacement::writeInPlace(const char* data, size_t n) {
  while (n > 0) {
    // Marked before the write, so a signal handler restores at least what it changed.
    pending_.dirtyEnd.store(std::max(pending_.dirtyEnd.load(), offset_ + static_cast<off_t>(n)));
    ssize_t written = ::write(fd_, data, n);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      pending_.dirtyEnd.store(offset_);  // exactly what changed, for a restore under a size limit
      return false;
    }
    offset_ += written;
    data += written;
    n -= static_cast<size_t>(written);
  }
  return true;
}

ReplaceStatus FileReplacement::commit() {
  if (fd_ < 0) return ReplaceStatus::writeFailed;
  ReplaceStatus status = inPlace_ ? commitInPlace() : commitTemporary();
  if (status != ReplaceStatus::done) cancel();
  return status;
}

ReplaceStatus FileReplacement::commitTemporary() {
  bool ok = !sync_ || ::fsync(fd_) == 0;
  SignalBlock block;
  ok = ok && (!temporary_.empty() || nameNewContent()) && ::fstat(fd_, &written_) == 0;
  ok = ::close(fd_) == 0 && ok;
  fd_ = -1;
  if (!ok) return ReplaceStatus::writeFailed;
  std::string backupTemporary;
  if (!keepOldAsBackup(backupTemporary)) return ReplaceStatus::writeFailed;
  if (!renameOverHeldFile(temporary_, target_)) {
    if (!backupTemporary.empty()) ::unlink(backupTemporary.c_str());
    return ReplaceStatus::writeFailed;
  }
  forgetPending();
  // The old backup goes only now that the new file is in place.
  if (!backupTemporary.empty() && ::rename(backupTemporary.c_str(), backupPath_.c_str()) != 0)
    ::unlink(backupTemporary.c_str());
  return ReplaceStatus::done;
}

// The unnamed new content gets a fresh name beside the file, for the rename
// (which, unlike a link, takes the place of an existing name).
bool FileReplacement::nameNewContent() {
  // Some file systems write the new file out in a rename over an old one
  // (ext4's delayed allocation); started now, that is over before it has a name.
  if (old_) ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
  temporary_ = makeUnderFreshName(target_, [&](const std::string& name) { return nameUnnamed(fd_, name); });
  if (temporary_.empty()) return false;
  pending_.temporary = temporary_.c_str();
  return true;
}

// The old file, about to lose its name, under a fresh name beside the
// backup: a second name for it where the file system allows, else a copy.
bool FileReplacement::keepOldAsBackup(std::string& backupTemporary) const {
  if (!old_ || backupPath_.empty()) return true;
  backupTemporary = makeUnderFreshName(
      backupPath_, [&](const std::string& name) { return ::link(target_.c_str(), name.c_str()) == 0; });
  if (!backupTemporary.empty()) return true;
  int copy = createBeside(backupPath_, backupTemporary);
  if (copy < 0) return false;
  giveOwnerIfAllowed(copy, *old_);
  bool ok = ::fchmod(copy, old_->st_mode & 0777) == 0 && copyFileInto(target_, copy);
  ok = ::close(copy) == 0 && ok;
  if (!ok) {
    ::unlink(backupTemporary.c_str());
    backupTemporary.clear();
  }
  return ok;
}

ReplaceStatus FileReplacement::commitInPlace() {
  // Cutting the file changes every byte past the new end.
  pending_.dirtyEnd.store(std::max(offset_, pending_.oldSize));
  if (::ftruncate(fd_, offset_) != 0 || ::fsync(fd_) != 0 || ::fstat(fd_, &written_) != 0)
    return ReplaceStatus::writeFailed;
  SignalBlock block;
  // The copy becomes the backup, or goes.
  if (backupPath_.empty() || ::rename(temporary_.c_str(), backupPath_.c_str()) != 0) ::unlink(temporary_.c_str());
  forgetPending();
  return ReplaceStatus::done;
}

// Also closes every descriptor.
void FileReplacement::cancel() {
  SignalBlock block;
  if ((pending_.temporary || pending_.fileFd >= 0) && !undoPendingReplacement(pending_)) keptCopy_ = temporary_;
  forgetPending();
}

// Nothing is left to undo: the registration and the descriptors go.
void FileReplacement::forgetPending() {
  registerPendingReplacement(nullptr);
  closeAll();
  temporary_.clear();
  pending_.temporary = nullptr;
  pending_.fileFd = -1;
  pending_.dirtyEnd.store(0);
}

void FileReplacement::closeAll() {
  for (int* fd : {&fd_, &pending_.copyFd, &copyReader_}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

ReplaceStatus replaceFile(const std::string& path, std::string_view content, const ReplaceOptions& options,
                          struct stat* written) {
  FileReplacement replacement;
  ReplaceStatus status = replacement.open(path, options);
  if (status != ReplaceStatus::done) return status;
  if (!replacement.write(content.data(), content.size())) return ReplaceStatus::writeFailed;
  status = replacement.commit();
  if (status == ReplaceStatus::done && written) *written = replacement.written();
  return status;
}

}  // namespace common
