/*
 * Carries out DOS file calls inside a host directory that serves as the root of the drive. split
 * turns a DOS name into components below that root, resolveExisting or resolveNew turns these into
 * a host path, and a host call then does the work, its failure becoming a DOS error code. Open
 * files sit in handles_, a table of fixed size, where duplicated handles share one OpenFile and so
 * one position. current_ holds the current directory as components, from which names without a
 * leading separator start.
 */
#include "tests/harness/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/dos_name.h"
#include "common/mazowia.h"

namespace dosharness {

namespace {

constexpr size_t handleCount = 20;  // DOS's default per-program handle table

bool isDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isEmptyDirectory(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_empty(path, ec) && !ec;
}

}  // namespace

// Owns one host descriptor and closes it when the last handle sharing it lets go. It cannot be
// copied, as each copy would close the same descriptor.
struct DosFiles::OpenFile {
  int fd;
  explicit OpenFile(int descriptor) : fd(descriptor) {}
  ~OpenFile() { ::close(fd); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
};

// Five handles are taken from the start, so the first file opened gets number 5 unless one of them
// was closed before.
DosFiles::DosFiles(std::filesystem::path root) : root_(std::move(root)), handles_(handleCount) {
  handles_[0] = {HandleKind::ConsoleIn, nullptr, true, false};
  handles_[1] = {HandleKind::ConsoleOut, nullptr, false, true};
  handles_[2] = {HandleKind::ConsoleOut, nullptr, false, true};
  handles_[3] = {HandleKind::Device, nullptr, true, true};  // AUX
  handles_[4] = {HandleKind::Device, nullptr, true, true};  // PRN
}

HandleKind DosFiles::kind(uint16_t number) const {
  // A number beyond the table counts as free.
  return number < handles_.size() ? handles_[number].kind : HandleKind::Free;
}

// Null for a number out of range or not open, so callers need this one check. The pointer leads
// into handles_ itself, and changes through it change the table.
DosFiles::Handle* DosFiles::handle(uint16_t number) {
  if (number >= handles_.size() || handles_[number].kind == HandleKind::Free) return nullptr;
  return &handles_[number];
}

// "C:\A\B.TXT", "\A", "..\X" or "B.TXT" to components below the root; a
// name that climbs above the root is not valid.
DosFiles::HostName DosFiles::split(const std::string& dosName) const {
  std::string name = dosName;
  // Any drive letter is dropped without a look at it. "C:B.TXT" has no separator after the colon,
  // so it still starts from the current directory.
  if (name.size() >= 2 && name[1] == ':') name.erase(0, 2);
  HostName result{true, {}};
  if (name.empty() || (name[0] != '\\' && name[0] != '/')) result.parts = current_;
  std::string part;
  auto flush = [&] {
    if (part == "..") {
      // Once false, valid stays false, even if later parts lead down again. With A as the current
      // directory, "..\X" gives X, but "..\..\X" climbs past the root.
      if (result.parts.empty()) result.valid = false;
      else result.parts.pop_back();
    } else if (!part.empty() && part != ".") {
      result.parts.push_back(part);
    }
    part.clear();
  };
  for (char c : name) {
    if (c == '\\' || c == '/') flush();
    else part += c;
  }
  // The last component has no separator behind it, so it is still waiting in part.
  flush();
  return result;
}

std::string DosFiles::resolveExisting(const HostName& name) const {
  // The empty string stands for both an invalid name and one not found. A valid name without
  // components is the root itself.
  if (!name.valid) return {};
  std::string path = root_.string();
  for (const auto& part : name.parts) path += "/" + part;
  return common::resolveExistingPath(path).value_or(std::string());
}

std::string DosFiles::resolveNew(const HostName& name) const {
  // The root cannot be created, and pop_back and back below need at least one component.
  if (!name.valid || name.parts.empty()) return {};
  HostName directory = name;
  directory.parts.pop_back();
  std::string path = resolveExisting(directory);
  // Only the last component may be new; its directory must be there already. Whether the new name
  // is taken is not looked at here, so callers try resolveExisting first. They also use an empty
  // result to tell a missing directory from a missing file.
  if (path.empty() || !isDirectory(path)) return {};
  return path + "/" + common::polishUpCase(name.parts.back());
}

std::filesystem::path DosFiles::currentDirectory() const {
  std::filesystem::path path = root_;
  for (const auto& part : current_) path /= part;
  return path;
}

DosResult DosFiles::openHost(const std::string& path, int flags, bool canRead, bool canWrite) {
  // The lowest free number is used, as in DOS. It is found before the host is asked, so a full
  // table neither creates nor empties a file.
  for (uint16_t number = 0; number < handles_.size(); ++number) {
    if (handles_[number].kind != HandleKind::Free) continue;
    int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0) return DosResult::error(dosAccessDenied);
    // The slot is filled only after a successful open, so a failed one leaves it free.
    handles_[number] = {HandleKind::File, std::make_shared<OpenFile>(fd), canRead, canWrite};
    return DosResult::ok(number);
  }
  return DosResult::error(dosTooManyOpenFiles);
}

DosResult DosFiles::create(const std::string& dosName) {
  HostName name = split(dosName);
  std::string path = resolveExisting(name);
  // A file already there is emptied under the name it has on the host; only a new one gets its
  // name in upper case.
  if (path.empty()) path = resolveNew(name);
  if (path.empty()) return DosResult::error(dosPathNotFound);
  if (isDirectory(path)) return DosResult::error(dosAccessDenied);
  return openHost(path, O_RDWR | O_CREAT | O_TRUNC, true, true);
}

DosResult DosFiles::open(const std::string& dosName, uint8_t mode) {
  static constexpr struct { int flags; bool canRead, canWrite; } accessModes[] = {
      {O_RDONLY, true, false},
      {O_WRONLY, false, true},
      {O_RDWR, true, true},
  };
  // The low three bits choose the access, and the others are ignored. 0 to 2 index the table,
  // while 3 to 7 are refused: mode 0x42 gives 2, read and write.
  uint8_t access = mode & 7;
  if (access >= std::size(accessModes)) return DosResult::error(dosInvalidAccessCode);
  HostName name = split(dosName);
  std::string path = resolveExisting(name);
  // "X\B.TXT" without a directory X is a path not found; "B.TXT" missing from a directory that
  // exists is a file not found.
  if (path.empty()) return DosResult::error(resolveNew(name).empty() ? dosPathNotFound : dosFileNotFound);
  // The host would open a directory for reading, so it has to be refused here.
  if (isDirectory(path)) return DosResult::error(dosAccessDenied);
  const auto& m = accessModes[access];
  return openHost(path, m.flags, m.canRead, m.canWrite);
}

DosResult DosFiles::close(uint16_t number) {
  Handle* h = handle(number);
  // Clearing the slot gives up its share of the file, and the host descriptor stays open while a
  // duplicate still holds it. The standard handles can be closed too.
  if (!h) return DosResult::error(dosInvalidHandle);
  *h = Handle{};
  return DosResult::ok(0);
}

DosResult DosFiles::read(uint16_t number, uint8_t* bytes, uint16_t count) {
  Handle* h = handle(number);
  // Only files are read here: the console and the devices are turned away as invalid handles.
  if (!h || h->kind != HandleKind::File) return DosResult::error(dosInvalidHandle);
  if (!h->canRead) return DosResult::error(dosAccessDenied);
  ssize_t n = ::read(h->file->fd, bytes, count);
  if (n < 0) return DosResult::error(dosAccessDenied);
  // Fewer bytes than asked for, or 0 at the end of the file, is a success. count has 16 bits, so
  // the result fits.
  return DosResult::ok(static_cast<uint16_t>(n));
}

// A write of 0 bytes cuts the file at its position, as in DOS.
DosResult DosFiles::write(uint16_t number, const uint8_t* bytes, uint16_t count) {
  Handle* h = handle(number);
  if (!h || h->kind != HandleKind::File) return DosResult::error(dosInvalidHandle);
  if (!h->canWrite) return DosResult::error(dosAccessDenied);
  if (count == 0) {
    off_t position = ::lseek(h->file->fd, 0, SEEK_CUR);
    // A position beyond the end makes the file longer instead. The position itself does not move.
    if (position < 0 || ::ftruncate(h->file->fd, position) != 0) return DosResult::error(dosAccessDenied);
    return DosResult::ok(0);
  }
  ssize_t n = ::write(h->file->fd, bytes, count);
  if (n < 0) return DosResult::error(dosAccessDenied);
  // The host may write less than asked; that is a success too, and the caller has to compare the
  // number with count.
  return DosResult::ok(static_cast<uint16_t>(n));
}

DosResult DosFiles::seek(uint16_t number, uint8_t origin, int32_t offset, uint32_t& position) {
  static constexpr int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  Handle* h = handle(number);
  if (!h || h->kind != HandleKind::File) return DosResult::error(dosInvalidHandle);
  // Checked before origin indexes the table: 0 is the start, 1 the current position, 2 the end.
  if (origin >= std::size(whence)) return DosResult::error(0x01);  // invalid function
  off_t result = ::lseek(h->file->fd, offset, whence[origin]);
  // A move to before the start fails and leaves position untouched.
  if (result < 0) return DosResult::error(dosAccessDenied);
  position = static_cast<uint32_t>(result);
  // The result has room for the low 16 bits only: at 0x12345 it is 0x2345, and the whole value is
  // in position.
  return DosResult::ok(static_cast<uint16_t>(position));
}

// The target handle, open or not, afterwards refers to what existing refers
// to, sharing its position. DOS leaves AX undefined on success: it is given
// as 0 so that code relying on it shows up.
DosResult DosFiles::forceDuplicate(uint16_t existing, uint16_t target) {
  Handle* source = handle(existing);
  if (!source || target >= handles_.size()) return DosResult::error(dosInvalidHandle);
  // The assignment shares the open file and drops what target held, closing that file if this was
  // its last handle.
  if (existing != target) handles_[target] = *source;
  return DosResult::ok(0);
}

DosResult DosFiles::remove(const std::string& dosName) {
  HostName name = split(dosName);
  std::string path = resolveExisting(name);
  if (path.empty()) return DosResult::error(resolveNew(name).empty() ? dosPathNotFound : dosFileNotFound);
  // unlink is kept for files; directories go through removeDirectory.
  if (isDirectory(path) || ::unlink(path.c_str()) != 0) return DosResult::error(dosAccessDenied);
  return DosResult::ok(0);
}

DosResult DosFiles::rename(const std::string& from, const std::string& to) {
  HostName oldName = split(from);
  std::string oldPath = resolveExisting(oldName);
  if (oldPath.empty()) return DosResult::error(resolveNew(oldName).empty() ? dosPathNotFound : dosFileNotFound);
  HostName newName = split(to);
  // The host's rename would silently replace an existing file, so a taken name is refused first.
  if (!resolveExisting(newName).empty()) return DosResult::error(dosAccessDenied);
  std::string newPath = resolveNew(newName);
  if (newPath.empty()) return DosResult::error(dosPathNotFound);
  if (::rename(oldPath.c_str(), newPath.c_str()) != 0)
    return DosResult::error(errno == EXDEV ? dosNotSameDevice : dosAccessDenied);
  return DosResult::ok(0);
}

DosResult DosFiles::makeDirectory(const std::string& dosName) {
  HostName name = split(dosName);
  // A file of that name blocks the directory as well, and so does the root, which always resolves.
  if (!resolveExisting(name).empty()) return DosResult::error(dosAccessDenied);
  std::string path = resolveNew(name);
  if (path.empty()) return DosResult::error(dosPathNotFound);
  if (::mkdir(path.c_str(), 0777) != 0) return DosResult::error(dosAccessDenied);
  return DosResult::ok(0);
}

DosResult DosFiles::removeDirectory(const std::string& dosName) {
  HostName name = split(dosName);
  std::string path = resolveExisting(name);
  if (path.empty() || !isDirectory(path)) return DosResult::error(dosPathNotFound);
  // Tested before the current directory, so the root gives access denied even while it is current.
  // "A\.." also comes down to no components.
  if (name.parts.empty()) return DosResult::error(dosAccessDenied);  // the root
  std::error_code ec;
  // Compares the directories themselves, not their spelling. If the comparison fails it counts as
  // different, and the removal goes on.
  if (std::filesystem::equivalent(path, currentDirectory(), ec)) return DosResult::error(dosCurrentDirectory);
  if (!isEmptyDirectory(path) || ::rmdir(path.c_str()) != 0) return DosResult::error(dosAccessDenied);
  return DosResult::ok(0);
}

DosResult DosFiles::changeDirectory(const std::string& dosName) {
  HostName name = split(dosName);
  std::string path = resolveExisting(name);
  if (path.empty() || !isDirectory(path)) return DosResult::error(dosPathNotFound);
  // Keep the names as they are on the host, so later lookups need no matching.
  std::filesystem::path relative = std::filesystem::relative(path, root_);
  // Cleared only after all checks, so a failed change keeps the old directory. For the root the
  // relative path is ".", which is skipped below and leaves current_ empty.
  current_.clear();
  for (const auto& part : relative)
    if (part != ".") current_.push_back(part.string());
  return DosResult::ok(0);
}

}  // namespace dosharness
