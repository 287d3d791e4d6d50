/*
 * Maps DOS file and directory calls onto host files below one root directory and keeps the table
 * of handles the program sees. A DOS name goes through split to its components, then through
 * resolveExisting or resolveNew to a host path, and openHost opens that path, checks where it
 * really lies and hands it to takeHandle. Device names are caught before any host file is opened,
 * so NUL or CON never becomes a file on disk. The calls share two pieces of state: the handle
 * table, whose entries may share one open file, and the current directory, which relative names
 * start from. Host failures come back as DOS error codes in a DosResult, never as errno.
 */
#include "runner/dos/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/time.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <ctime>

#include "common/dos_name.h"
#include "common/mazowia.h"
#include "common/split_text.h"
#include "runner/dos/host_paths.h"

namespace runner {

namespace {

constexpr size_t handleCount = 20;  // DOS's default per-program handle table

// Follows links, so a link to a directory counts as one. A path that cannot be examined counts as
// no directory.
bool isDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Everything lies beneath "/", whose own name already ends in the slash.
bool isBeneath(const std::string& path, const std::string& root) {
  // Without this test an empty path would pass whenever the root is "/".
  if (path.empty()) return false;
  // The slash is added before comparing so that a sibling with a longer name does not match: with
  // root "/srv/c", "/srv/c/A" lies beneath it and "/srv/cd" does not.
  return root == "/" || path == root || path.rfind(root + "/", 0) == 0;
}

// DOS names a new file in upper case, base cut to 8 and extension to 3.
std::string shortNameOf(const std::string& name) {
  // "LongFileName.text" becomes "LONGFILE.TEX". A name whose only dot comes first has no
  // extension: ".profile" stays whole as ".PROFILE", exactly 8 characters.
  std::string upper = common::polishUpCase(name);
  size_t dot = upper.rfind('.');
  if (dot == std::string::npos || dot == 0) return upper.substr(0, 8);
  return upper.substr(0, std::min<size_t>(dot, 8)) + "." + upper.substr(dot + 1, 3);
}

// The names DOS keeps for its character devices, in any directory and with
// any extension, and the bits 4400h gives for them.
struct DeviceName {
  std::string_view name;
  HandleKind kind;
  uint16_t information;
};
constexpr DeviceName deviceNames[] = {
    {"NUL", HandleKind::Null, 0x8084},    {"CON", HandleKind::Console, 0x80D3},   {"PRN", HandleKind::Device, 0x80C0},
    {"AUX", HandleKind::Device, 0x80C0},  {"CLOCK$", HandleKind::Device, 0x80C8}, {"COM1", HandleKind::Device, 0x80C0},
    {"COM2", HandleKind::Device, 0x80C0}, {"COM3", HandleKind::Device, 0x80C0},   {"COM4", HandleKind::Device, 0x80C0},
    {"LPT1", HandleKind::Device, 0x80C0}, {"LPT2", HandleKind::Device, 0x80C0},   {"LPT3", HandleKind::Device, 0x80C0},
};

// The device a name's last part names, whatever its extension and case.
const DeviceName* deviceOf(const std::vector<std::string>& parts) {
  if (parts.empty()) return nullptr;
  // Cut at the first dot, so "nul.tar.gz" still names NUL. Without a dot, find gives npos and the
  // whole name is kept.
  std::string base = parts.back().substr(0, parts.back().find('.'));
  for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const auto& device : deviceNames)
    if (device.name == base) return &device;
  return nullptr;
}

bool hasWildcards(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

struct AccessMode {
  int flags;
  bool canRead, canWrite;
};
// Indexed by the low three bits of the open mode: 0 reads, 1 writes, 2 does both. The callers
// refuse 3 to 7 before indexing, so the order and number of the rows are part of the check.
constexpr AccessMode accessModes[] = {
    {O_RDONLY, true, false},
    {O_WRONLY, false, true},
    {O_RDWR, true, true},
};

constexpr uint8_t readOnlyAttribute = 0x01, directoryAttribute = 0x10, archiveAttribute = 0x20;
constexpr uint8_t volumeAttribute = 0x08, hiddenSystem = 0x06;

void dosTimeOf(time_t when, uint16_t& time, uint16_t& date) {
  std::tm t{};
  localtime_r(&when, &t);
  // Hours take the top 5 bits, minutes 6, and seconds, halved, the low 5: 13:45:30 gives 6800h +
  // 05A0h + 0Fh = 6DAFh. An odd second is lost, so 31 reads back as 30.
  time = static_cast<uint16_t>(t.tm_hour << 11 | t.tm_min << 5 | t.tm_sec / 2);
  // DOS counts years from 1980 and tm_year from 1900, so tm_year 124 is stored as 44. An earlier
  // year is held at 1980, as a negative number would spill over the other fields; month and day
  // stay as they are.
  date = static_cast<uint16_t>(std::max(0, t.tm_year - 80) << 9 | (t.tm_mon + 1) << 5 | t.tm_mday);
}

// The reverse of dosTimeOf, in local time as well. Fields out of range are not refused: mktime
// carries them over, so a month of 0 becomes December of the year before.
time_t hostTimeOf(uint16_t time, uint16_t date) {
  std::tm t{};
  t.tm_year = (date >> 9) + 80;
  t.tm_mon = ((date >> 5) & 15) - 1;
  t.tm_mday = date & 31;
  t.tm_hour = time >> 11;
  t.tm_min = (time >> 5) & 63;
  t.tm_sec = (time & 31) * 2;
  // Lets mktime find out whether daylight saving applies; a fixed 0 would shift summer times by an
  // hour.
  t.tm_isdst = -1;
  return mktime(&t);
}

// Read-only is judged by the owner's write bit alone, and everything that is not a directory
// carries the archive bit. Hidden and system are never reported.
uint8_t attributeOf(const struct stat& st) {
  uint8_t attribute = S_ISDIR(st.st_mode) ? directoryAttribute : archiveAttribute;
  if (!(st.st_mode & S_IWUSR)) attribute |= readOnlyAttribute;
  return attribute;
}

}  // namespace

// Owns one host descriptor. Handles hold it through a shared pointer, so duplicates share the
// position and the written mark, and the descriptor is closed when the last of them lets go. It
// must not be copied: two owners would close the same descriptor twice.
struct DosFiles::OpenFile {
  int fd;
  bool written = false;  // 4400h tells a file written since it was opened
  explicit OpenFile(int descriptor) : fd(descriptor) {}
  ~OpenFile() { ::close(fd); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
};

// A redirected standard input is a file opened for reading, a redirected
// output one for writing; what stays the console is CON, read and write.
DosFiles::DosFiles(std::string root, bool inputRedirected, bool outputRedirected)
    : root_(std::move(root)),
      realRoot_(realPath(root_)),
      handles_(handleCount),
      consoleStream_(outputRedirected ? 2 : 1) {
  // With output redirected, consoleStream_ is 2, which keeps text written to CON out of the
  // redirected output on stream 1. Handle 2 uses stream 2 in either case.
  const Handle console{HandleKind::Console, nullptr, true, true, 0x80D3, consoleStream_};
  handles_[0] = inputRedirected ? Handle{HandleKind::StandardInput, nullptr, true, false} : console;
  handles_[1] = outputRedirected ? Handle{HandleKind::StandardOutput, nullptr, false, true} : console;
  handles_[2] = {HandleKind::Console, nullptr, true, true, 0x80D3, 2};
  handles_[3] = {HandleKind::Device, nullptr, true, true, 0x80C0};  // AUX
  handles_[4] = {HandleKind::Device, nullptr, true, true, 0x80C0};  // PRN
}

// A number beyond the table reads as Free, so callers may switch on the result without checking
// the range first.
HandleKind DosFiles::kind(uint16_t number) const {
  return number < handles_.size() ? handles_[number].kind : HandleKind::Free;
}

int DosFiles::consoleStream(uint16_t number) const { return number < handles_.size() ? handles_[number].stream : 1; }

// Null for a number beyond the table as well as for a free entry; callers turn both into an
// invalid handle error. The pointer refers into the table itself, so assigning through it changes
// the handle.
DosFiles::Handle* DosFiles::handle(uint16_t number) {
  if (number >= handles_.size() || handles_[number].kind == HandleKind::Free) return nullptr;
  return &handles_[number];
}

// "C:\A\B.TXT", "\A", "..\X" or "B.TXT" to components below the root; a
// name that climbs above the root is not valid.
DosFiles::HostName DosFiles::split(const std::string& dosName) const {
  std::string name = dosName;
  HostName result{true, {}};
  if (name.size() >= 2 && name[1] == ':') {
    // Setting bit 20h folds the case, so 'C' (43h) and 'c' (63h) both pass. Once valid is false
    // nothing below sets it back.
    if ((name[0] | 0x20) != 'c') result.valid = false;  // no other drive exists
    name.erase(0, 2);
  }
  // The drive prefix is already gone, so "C:B.TXT" starts from the current directory just as
  // "B.TXT" does. An empty name ends up as the current directory itself.
  if (name.empty() || (name[0] != '\\' && name[0] != '/')) result.parts = current_;
  std::string part;
  auto flush = [&] {
    // Worked out on the names alone, before the host is asked: with the current directory A,
    // "..\X" gives X, "..\..\X" is not valid, and "NOSUCH\..\B.TXT" gives A, B.TXT without looking
    // for NOSUCH.
    if (part == "..") {
      if (result.parts.empty())
        result.valid = false;
      else
        result.parts.pop_back();
    } else if (!part.empty() && part != ".") {
      result.parts.push_back(part);
    }
    part.clear();
  };
  for (char c : name) {
    if (c == '\\' || c == '/')
      flush();
    else
      part += c;
  }
  // The last component has no separator behind it and would be lost without this call.
  flush();
  return result;
}

std::string DosFiles::hostPathOf(const std::vector<std::string>& parts) const {
  std::string path = root_;
  // A slash is added only where none stands, so root "/" with part A gives "/A", not "//A".
  // Without parts the result is the root as it was given.
  for (const auto& part : parts) path += (path.empty() || path.back() != '/' ? "/" : "") + part;
  return path;
}

// Cuts off as many characters as root_ has without comparing them, so path must begin with root_
// in that very spelling and not with its resolved form in realRoot_.
std::vector<std::string> DosFiles::partsBelowRoot(const std::string& path) const {
  std::vector<std::string> parts;
  for (std::string& part : common::splitAt(std::string_view(path).substr(root_.size()), '/'))
    if (!part.empty() && part != ".") parts.push_back(std::move(part));
  return parts;
}

// An empty result stands for every failure: a name that is not valid, one that is not found, and
// one that leads out of the root. Callers that need to tell a missing file from a missing
// directory ask resolveNew next.
std::string DosFiles::resolveExisting(const HostName& name) const {
  if (!name.valid) return {};
  std::string path = hostPathOf(name.parts);
  std::string found = common::resolveExistingPath(path).value_or(std::string());
  return beneathRoot(found) ? found : std::string();
}

// The path a new entry would get: the directory must exist, and only the last component is cut to
// a DOS name. It does not check whether the entry is already there. A non-empty result therefore
// also tells callers that the directory exists, which decides between file not found and path not
// found.
std::string DosFiles::resolveNew(const HostName& name) const {
  if (!name.valid || name.parts.empty()) return {};
  HostName directory = name;
  directory.parts.pop_back();
  std::string path = resolveExisting(directory);
  if (path.empty() || !isDirectory(path)) return {};
  return path + "/" + shortNameOf(name.parts.back());
}

bool DosFiles::beneathRoot(const std::string& path) const {
  std::string real = realPath(path);
  // A file still to be created has no real path of its own, so its directory is judged instead.
  if (real.empty()) real = realPath(parentOf(path));
  return isBeneath(real, realRoot_);
}

std::string DosFiles::currentDirectory() const { return hostPathOf(current_); }

// The lowest free handle made to refer to what handle describes.
DosResult DosFiles::takeHandle(Handle handle) {
  for (uint16_t number = 0; number < handles_.size(); ++number) {
    if (handles_[number].kind != HandleKind::Free) continue;
    handles_[number] = std::move(handle);
    return DosResult::ok(number);
  }
  return DosResult::error(dosTooManyOpenFiles);
}

DosResult DosFiles::openHost(const std::string& path, int flags, bool canRead, bool canWrite) {
  // Tested before the host is touched: with O_CREAT or O_TRUNC the open alone would create or
  // empty a file, although the program is then told that the call failed.
  if (std::none_of(handles_.begin(), handles_.end(), [](const Handle& h) { return h.kind == HandleKind::Free; }))
    return DosResult::error(dosTooManyOpenFiles);
  // O_CLOEXEC keeps the descriptor from programs the host process may start, and O_NOCTTY keeps a
  // terminal opened here from becoming its controlling terminal.
  int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return DosResult::error(dosAccessDenied);
  // What was opened, links followed, must lie beneath the root.
  if (!isBeneath(realPathOfOpened(fd, path), realRoot_)) {
    ::close(fd);
    return DosResult::error(dosPathNotFound);
  }
  // From here OpenFile owns the descriptor and closes it, so no path after this may close it by
  // hand.
  return takeHandle({HandleKind::File, std::make_shared<OpenFile>(fd), canRead, canWrite});
}

// A device is found in any directory that exists; nothing on the host is touched.
std::optional<DosResult> DosFiles::openDevice(const HostName& name, bool canRead, bool canWrite) {
  // Nothing returned means that the name is no device and the caller goes on with files. A name
  // that is not valid also passes through here and fails later in resolveExisting.
  const DeviceName* device = name.valid ? deviceOf(name.parts) : nullptr;
  if (!device) return std::nullopt;
  HostName directory = name;
  directory.parts.pop_back();
  std::string path = resolveExisting(directory);
  if (path.empty() || !isDirectory(path)) return DosResult::error(dosPathNotFound);
  return takeHandle({device->kind, nullptr, canRead, canWrite, device->information, consoleStream_});
}

// A name to create may hold no wildcards: DOS answers path not found.
DosResult DosFiles::create(const std::string& dosName) {
  if (hasWildcards(dosName)) return DosResult::error(dosPathNotFound);
  HostName name = split(dosName);
  if (auto device = openDevice(name, true, true)) return *device;
  // A file that exists is emptied under the path it has on the host; only a missing one gets the
  // upper-case short name from resolveNew.
  std::string path = resolveExisting(name);
  if (path.empty()) path = resolveNew(name);
  if (path.empty() || !beneathRoot(path)) return DosResult::error(dosPathNotFound);
  if (isDirectory(path)) return DosResult::error(dosAccessDenied);
  return openHost(path, O_RDWR | O_CREAT | O_TRUNC, true, true);
}

DosResult DosFiles::open(const std::string& dosName, uint8_t mode) {
  // Only the low three bits choose the access; the sharing bits above them are ignored. Mode 42h
  // gives 2, read and write.
  uint8_t access = mode & 7;
  if (access >= std::size(accessModes)) return DosResult::error(dosInvalidAccessCode);
  HostName name = split(dosName);
  const auto& m = accessModes[access];
  if (auto device = openDevice(name, m.canRead, m.canWrite)) return *device;
  std::string path = resolveExisting(name);
  // resolveNew finding a place means that the directory is there and only the file is missing.
  if (path.empty()) return DosResult::error(resolveNew(name).empty() ? dosPathNotFound : dosFileNotFound);
  if (isDirectory(path)) return DosResult::error(dosAccessDenied);
  return openHost(path, m.flags, m.canRead, m.canWrite);
}

DosResult DosFiles::createNew(const std::string& dosName) {
  if (hasWildcards(dosName)) return DosResult::error(dosPathNotFound);
  HostName name = split(dosName);
  // Device names skip this test and go on to create, which opens the device.
  if (!deviceOf(name.parts) && !resolveExisting(name).empty()) return DosResult::error(dosFileExists);
  return create(dosName);
}

// Open, replace or create as the action asks, in the access mode's terms.
DosResult DosFiles::extendedOpen(const std::string& dosName, uint8_t mode, OpenAction action, uint16_t& taken) {
  if (hasWildcards(dosName)) return DosResult::error(dosPathNotFound);
  uint8_t access = mode & 7;
  if (access >= std::size(accessModes)) return DosResult::error(dosInvalidAccessCode);
  const auto& m = accessModes[access];
  HostName name = split(dosName);
  // What was done, for the caller: 1 opened, 2 created, 3 replaced. It is set before the open is
  // tried, so it means something only when the result is a success.
  taken = 1;
  if (auto device = openDevice(name, m.canRead, m.canWrite)) return *device;
  std::string path = resolveExisting(name);
  if (!path.empty()) {
    if (isDirectory(path)) return DosResult::error(dosAccessDenied);
    // Opening is tested before replacing, so an action that allowed both would keep the contents.
    if (action.openExisting()) return openHost(path, m.flags, m.canRead, m.canWrite);
    if (!action.replaceExisting()) return DosResult::error(dosFileExists);
    taken = 3;
    return openHost(path, m.flags | O_TRUNC, m.canRead, m.canWrite);
  }
  path = resolveNew(name);
  if (path.empty() || !beneathRoot(path)) return DosResult::error(dosPathNotFound);
  if (!action.createMissing()) return DosResult::error(dosFileNotFound);
  taken = 2;
  return openHost(path, m.flags | O_CREAT, m.canRead, m.canWrite);
}

// Resets the entry, which makes the number free and gives up its share of the open file; a
// duplicate keeps the file open. Handles 0 to 4 can be closed too: after closing 1, with 0 still
// in use, the next open gets 1.
DosResult DosFiles::close(uint16_t number) {
  Handle* h = handle(number);
  if (!h) return DosResult::error(dosInvalidHandle);
  *h = Handle{};
  return DosResult::ok(0);
}

// The caller's buffer must have room for count bytes. Success with 0 bytes means end of file, and
// the buffer is then left untouched; Console::fromHandleZero relies on this for its Ctrl-Z.
DosResult DosFiles::read(uint16_t number, uint8_t* bytes, uint16_t count) {
  Handle* h = handle(number);
  if (!h) return DosResult::error(dosInvalidHandle);
  if (!h->canRead) return DosResult::error(dosAccessDenied);
  if (h->kind != HandleKind::File) return DosResult::ok(0);  // a device's end of file
  ssize_t n = ::read(h->file->fd, bytes, count);
  if (n < 0) return DosResult::error(dosAccessDenied);
  return DosResult::ok(static_cast<uint16_t>(n));
}

// A write of 0 bytes cuts the file at its position, as in DOS.
DosResult DosFiles::write(uint16_t number, const uint8_t* bytes, uint16_t count) {
  Handle* h = handle(number);
  if (!h) return DosResult::error(dosInvalidHandle);
  if (!h->canWrite) return DosResult::error(dosAccessDenied);
  if (h->kind != HandleKind::File) return DosResult::ok(count);  // a device takes it all
  // Marked before the write is tried, so a write of 0 bytes or one that fails counts too.
  h->file->written = true;
  if (count == 0) {
    // Moving by 0 from the current position only asks where it is. ftruncate also lengthens: at
    // position 100 in a file of 40 bytes, the file ends up 100 bytes long.
    off_t position = ::lseek(h->file->fd, 0, SEEK_CUR);
    if (position < 0 || ::ftruncate(h->file->fd, position) != 0) return DosResult::error(dosAccessDenied);
    return DosResult::ok(0);
  }
  // A full disk or a size limit is a short write, as DOS gives it.
  ssize_t n = ::write(h->file->fd, bytes, count);
  if (n < 0 && (errno == ENOSPC || errno == EFBIG || errno == EDQUOT)) n = 0;
  if (n < 0) return DosResult::error(dosAccessDenied);
  return DosResult::ok(static_cast<uint16_t>(n));
}

DosResult DosFiles::seek(uint16_t number, uint8_t origin, int32_t offset, uint32_t& position) {
  static constexpr int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  Handle* h = handle(number);
  if (!h || h->kind != HandleKind::File) return DosResult::error(dosInvalidHandle);
  // The origin must be 0, 1 or 2, for start, current position and end, in the order of the table
  // above. On any error, position keeps its old value.
  if (origin >= std::size(whence)) return DosResult::error(0x01);  // invalid function
  off_t result = ::lseek(h->file->fd, offset, whence[origin]);
  if (result < 0) return DosResult::error(dosAccessDenied);
  position = static_cast<uint32_t>(result);
  // The result carries only the low 16 bits and position the low 32: at 12345h they are 2345h and
  // 12345h.
  return DosResult::ok(static_cast<uint16_t>(position));
}

// The target handle, open or not, afterwards refers to what existing refers
// to, sharing its position. DOS leaves AX undefined on success: it is given
// as 0 so that code relying on it shows up.
DosResult DosFiles::duplicate(uint16_t existing) {
  Handle* source = handle(existing);
  if (!source) return DosResult::error(dosInvalidHandle);
  for (uint16_t number = 0; number < handles_.size(); ++number) {
    if (handles_[number].kind != HandleKind::Free) continue;
    // Copies the entry but not the open file: both handles hold the same OpenFile and so one
    // position.
    handles_[number] = *source;
    return DosResult::ok(number);
  }
  return DosResult::error(dosTooManyOpenFiles);
}

DosResult DosFiles::forceDuplicate(uint16_t existing, uint16_t target) {
  Handle* source = handle(existing);
  if (!source || target >= handles_.size()) return DosResult::error(dosInvalidHandle);
  // Overwriting the entry lets go of whatever target referred to, and closes that file if no other
  // handle holds it.
  if (existing != target) handles_[target] = *source;
  return DosResult::ok(0);
}

DosResult DosFiles::remove(const std::string& dosName) {
  HostName name = split(dosName);
  if (deviceOf(name.parts)) return DosResult::error(dosAccessDenied);
  std::string path = resolveExisting(name);
  // The same distinction as in open: file not found if the directory exists, else path not found.
  if (path.empty()) return DosResult::error(resolveNew(name).empty() ? dosPathNotFound : dosFileNotFound);
  if (isDirectory(path) || ::unlink(path.c_str()) != 0) return DosResult::error(dosAccessDenied);
  return DosResult::ok(0);
}

// Wildcards in either name are refused as DOS refuses them here: file not found.
DosResult DosFiles::rename(const std::string& from, const std::string& to) {
  if (hasWildcards(from) || hasWildcards(to)) return DosResult::error(dosFileNotFound);
  HostName oldName = split(from);
  if (deviceOf(oldName.parts) || deviceOf(split(to).parts)) return DosResult::error(dosAccessDenied);
  std::string oldPath = resolveExisting(oldName);
  if (oldPath.empty()) return DosResult::error(resolveNew(oldName).empty() ? dosPathNotFound : dosFileNotFound);
  HostName newName = split(to);
  // The host's rename would silently replace an existing file, so a name already taken is refused
  // first.
  if (!resolveExisting(newName).empty()) return DosResult::error(dosAccessDenied);
  std::string newPath = resolveNew(newName);
  if (newPath.empty()) return DosResult::error(dosPathNotFound);
  // Directories below the root may lie on different host file systems, where rename fails with
  // EXDEV.
  if (::rename(oldPath.c_str(), newPath.c_str()) != 0)
    return DosResult::error(errno == EXDEV ? dosNotSameDevice : dosAccessDenied);
  return DosResult::ok(0);
}

DosResult DosFiles::makeDirectory(const std::string& dosName) {
  HostName name = split(dosName);
  // A name already in use is refused whether it belongs to a file or a directory. A missing parent
  // is told apart below, by resolveNew.
  if (deviceOf(name.parts) || !resolveExisting(name).empty()) return DosResult::error(dosAccessDenied);
  std::string path = resolveNew(name);
  if (path.empty()) return DosResult::error(dosPathNotFound);
  if (::mkdir(path.c_str(), 0777) != 0) return DosResult::error(dosAccessDenied);
  return DosResult::ok(0);
}

DosResult DosFiles::removeDirectory(const std::string& dosName) {
  HostName name = split(dosName);
  std::string path = resolveExisting(name);
  if (path.empty() || !isDirectory(path)) return DosResult::error(dosPathNotFound);
  // Also reached by a relative name, such as ".." from a directory directly below the root.
  if (name.parts.empty()) return DosResult::error(dosAccessDenied);  // the root
  if (sameFile(path, currentDirectory())) return DosResult::error(dosCurrentDirectory);
  if (!isEmptyDirectory(path) || ::rmdir(path.c_str()) != 0) return DosResult::error(dosAccessDenied);
  return DosResult::ok(0);
}

DosResult DosFiles::changeDirectory(const std::string& dosName) {
  // The current directory is replaced only after both tests below have passed, so a failed change
  // leaves it as it was.
  HostName name = split(dosName);
  std::string path = resolveExisting(name);
  if (path.empty() || !isDirectory(path)) return DosResult::error(dosPathNotFound);
  // Keep the names as they are on the host, so later lookups need no matching.
  current_ = partsBelowRoot(path);
  return DosResult::ok(0);
}

DosResult DosFiles::attributes(const std::string& dosName) {
  HostName name = split(dosName);
  std::string path = resolveExisting(name);
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0)
    return DosResult::error(resolveNew(name).empty() ? dosPathNotFound : dosFileNotFound);
  return DosResult::ok(attributeOf(st));
}

// Only the read-only bit means something on the host.
DosResult DosFiles::setAttributes(const std::string& dosName, uint16_t attribute) {
  HostName name = split(dosName);
  std::string path = resolveExisting(name);
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0)
    return DosResult::error(resolveNew(name).empty() ? dosPathNotFound : dosFileNotFound);
  // Neither bit can be given to an existing entry, so the whole request is refused and the mode
  // stays unchanged.
  if (attribute & (volumeAttribute | directoryAttribute)) return DosResult::error(dosAccessDenied);
  // Read-only takes the write bit from owner, group and others, but clearing it gives it back to
  // the owner alone: 0664 becomes 0444 and then 0644.
  mode_t mode = attribute & readOnlyAttribute ? st.st_mode & ~mode_t{0222} : st.st_mode | S_IWUSR;
  // The mask drops the file type bits that st_mode carries beside the permissions.
  if (!setMode(path, mode & 07777)) return DosResult::error(dosAccessDenied);
  return DosResult::ok(0);
}

// Bits as DOS gives them: 80h a device (1 input, 2 output, 4 NUL, 8 clock),
// else the drive (2 = C:) and 40h while the file is unwritten. A redirected
// standard output has been written to by the time anyone asks.
DosResult DosFiles::deviceInformation(uint16_t number) {
  constexpr uint16_t driveC = 0x0002, unwritten = 0x0040;
  Handle* h = handle(number);
  if (!h) return DosResult::error(dosInvalidHandle);
  switch (h->kind) {
  case HandleKind::StandardInput: return DosResult::ok(driveC | unwritten);
  case HandleKind::StandardOutput: return DosResult::ok(driveC);
  // A file gives 42h until its first write and 02h afterwards; duplicates share the mark and
  // change together.
  case HandleKind::File: return DosResult::ok(h->file->written ? driveC : driveC | unwritten);
  default: return DosResult::ok(h->information);
  }
}

// With set, time and date are read and put on the file; without it they are filled in from the
// file. Only handles of host files have a time.
DosResult DosFiles::fileTime(uint16_t number, uint16_t& time, uint16_t& date, bool set) {
  Handle* h = handle(number);
  if (!h || h->kind != HandleKind::File) return DosResult::error(dosInvalidHandle);
  if (set) {
    // Sets the access time as well as the modification time; only the latter is read back below.
    const struct timespec times[2] = {{hostTimeOf(time, date), 0}, {hostTimeOf(time, date), 0}};
    return ::futimens(h->file->fd, times) == 0 ? DosResult::ok(0) : DosResult::error(dosAccessDenied);
  }
  struct stat st;
  if (::fstat(h->file->fd, &st) != 0) return DosResult::error(dosAccessDenied);
  dosTimeOf(st.st_mtime, time, date);
  return DosResult::ok(0);
}

// Entries are appended to found, and the last line judges success by the whole list, so it must
// come in empty.
DosResult DosFiles::find(const std::string& pattern, uint8_t wanted, std::vector<FoundEntry>& found) {
  HostName name = split(pattern);
  if (!name.valid || name.parts.empty()) return DosResult::error(dosPathNotFound);
  std::string mask = name.parts.back();
  name.parts.pop_back();
  std::string directory = resolveExisting(name);
  if (directory.empty() || !isDirectory(directory)) return DosResult::error(dosPathNotFound);
  // Only a search for exactly 08h ends here; with further bits set, files and directories are
  // looked for as usual.
  if (wanted == volumeAttribute) return DosResult::error(dosNoMoreFiles);  // the drive has no label
  for (const std::string& host : directoryEntries(directory)) {
    struct stat st;
    // Names that do not fit DOS's form are left out, and so are entries that cannot be examined,
    // such as a link whose target is gone.
    if (!isShortName(host) || !matchesPattern(host, mask) || ::stat((directory + "/" + host).c_str(), &st) != 0)
      continue;
    uint8_t attribute = attributeOf(st);
    // Directories appear only when asked for, while plain files always do: a search with 10h finds
    // both.
    if ((attribute & directoryAttribute) && !(wanted & directoryAttribute)) continue;
    if (attribute & hiddenSystem & ~wanted) continue;
    FoundEntry e{common::polishUpCase(host), attribute, 0, 0,
                 static_cast<uint32_t>(std::min<off_t>(st.st_size, 0xFFFFFFFF))};
    dosTimeOf(st.st_mtime, e.time, e.date);
    found.push_back(e);
  }
  return found.empty() ? DosResult::error(dosNoMoreFiles) : DosResult::ok(0);
}

// Without drive or leading backslash: the parts games and save give "GAMES\SAVE", and the root
// gives an empty string.
std::string DosFiles::currentDirectoryName() const {
  std::string name;
  for (const auto& part : current_) name += (name.empty() ? "" : "\\") + common::polishUpCase(part);
  return name;
}

}  // namespace runner
