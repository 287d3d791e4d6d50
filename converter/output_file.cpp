#include "converter/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>

#include "common/dos_name.h"
#include "common/posix_files.h"

namespace kodmik {

namespace {

// What a copy of the old text left by a killed run is called: NAME.kodmik-old.
constexpr const char* oldCopySuffix = ".kodmik-old";

// The descriptor that a name such as /dev/stdout or /dev/fd/3 ends at, when
// it is one of this process's own (a link in /proc/self/fd).
std::optional<int> ownDescriptorNamed(const std::string& path) {
  std::string name = common::baseNameOf(path);
  // At most nine digits keep the stoi below in range: 999999999 fits an int, while a longer number
  // could make it throw.
  if (name.empty() || name.size() > 9 || name.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  // Both directories are resolved before the comparison, since /proc/self is itself a link to the
  // process's own directory.
  char* directory = realpath(common::directoryOf(path).c_str(), nullptr);
  char* own = realpath("/proc/self/fd", nullptr);
  bool mine = directory && own && std::strcmp(directory, own) == 0;
  std::free(directory);
  std::free(own);
  return mine ? std::optional<int>(std::stoi(name)) : std::nullopt;
}

bool openForWriting(int fd) {
  int flags = fcntl(fd, F_GETFL);
  return flags != -1 && (flags & O_ACCMODE) != O_RDONLY;
}

}  // namespace

OutputFile::~OutputFile() {
  if (ownsFd_) close(directFd_);
}

common::ReplaceStatus OutputFile::open(const std::string& name) {
  using common::ReplaceStatus;
  if (name.empty()) {
    directFd_ = STDOUT_FILENO;
    return ReplaceStatus::done;
  }
  if (name.find('\0') != std::string::npos) return ReplaceStatus::cannotCreate;  // cut there it would name another file
  auto target = common::linkTarget(common::resolveCreatePath(name));
  if (!target) return ReplaceStatus::cannotCreate;
  // Written as the shell opened it (appending, say), never replaced by a file.
  if (auto fd = ownDescriptorNamed(*target)) {
    if (!openForWriting(*fd)) return ReplaceStatus::cannotCreate;
    directFd_ = *fd;
    return ReplaceStatus::done;
  }
  struct stat st;
  if (stat(target->c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    return S_ISDIR(st.st_mode) ? ReplaceStatus::cannotCreate : openDirect(*target);
  replacing_ = true;
  common::ReplaceOptions options;
  options.oldCopySuffix = oldCopySuffix;
  return replacement_.open(*target, options);
}

common::ReplaceStatus OutputFile::openDirect(const std::string& path) {
  directFd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  ownsFd_ = directFd_ >= 0;
  return ownsFd_ ? common::ReplaceStatus::done : common::ReplaceStatus::cannotCreate;
}

bool OutputFile::writesDirectlyInto(int fd) const {
  struct stat output, file;
  return !replacing_ && fstat(directFd_, &output) == 0 && fstat(fd, &file) == 0 && S_ISREG(file.st_mode) &&
         output.st_dev == file.st_dev && output.st_ino == file.st_ino;
}

bool OutputFile::write(const uint8_t* data, size_t n) {
  return replacing_ ? replacement_.write(data, n) : common::writeAll(directFd_, data, n);
}

bool OutputFile::commit() {
  if (replacing_) return replacement_.commit() == common::ReplaceStatus::done;
  if (!ownsFd_) return true;
  // Cleared before the close, so that the destructor does not close the same number again, even
  // when close reports an error.
  ownsFd_ = false;
  return close(directFd_) == 0;
}

}  // namespace kodmik
