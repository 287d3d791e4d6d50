#include "converter/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "common/dos_name.h"
#include "converter/temp_cleanup.h"

namespace {

constexpr int maxLinkHops = 40;

std::string directoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The file a chain of symbolic links ends at (which may not exist yet), so
// that replacing it keeps the links; nothing for a loop.
std::optional<std::string> followLinks(std::string path) {
  for (int hop = 0; hop < maxLinkHops; ++hop) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string link(static_cast<size_t>(st.st_size) + 1, '\0');
    ssize_t length = readlink(path.c_str(), link.data(), link.size());
    if (length <= 0 || static_cast<size_t>(length) >= link.size()) return std::nullopt;
    link.resize(static_cast<size_t>(length));
    path = link[0] == '/' ? link : directoryOf(path) + "/" + link;
  }
  return std::nullopt;
}

mode_t modeForNewFile() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

OutputFile::~OutputFile() {
  if (ownsFd_) close(fd_);
  removeTemporary();
}

bool OutputFile::open(const std::string& name) {
  if (name.empty()) {
    fd_ = STDOUT_FILENO;
    return true;
  }
  if (name.find('\0') != std::string::npos) return false;  // cut there it would name another file
  auto target = followLinks(common::resolveCreatePath(name));
  if (!target) return false;
  struct stat st;
  if (stat(target->c_str(), &st) != 0)
    return errno == ENOENT && openTemporary(*target, modeForNewFile());
  if (S_ISDIR(st.st_mode)) return false;
  if (!S_ISREG(st.st_mode)) return openDirect(*target);
  // The rename would replace a file we may not write; refuse as a create would.
  if (access(target->c_str(), W_OK) != 0) return false;
  return openTemporary(*target, st.st_mode & 07777);
}

bool OutputFile::openDirect(const std::string& path) {
  fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  ownsFd_ = fd_ >= 0;
  return ownsFd_;
}

bool OutputFile::openTemporary(const std::string& target, mode_t mode) {
  std::string pattern = directoryOf(target) + "/.kodmik-XXXXXX";
  {
    SignalBlock block;
    int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return false;
    fd_ = fd;
    ownsFd_ = true;
    tempPath_ = std::move(pattern);
    registerTempFile(tempPath_.c_str());
  }
  targetPath_ = target;
  return fchmod(fd_, mode) == 0;
}

void OutputFile::removeTemporary() {
  if (tempPath_.empty()) return;
  SignalBlock block;
  unlink(tempPath_.c_str());
  registerTempFile(nullptr);
  tempPath_.clear();
}

bool OutputFile::write(const uint8_t* data, size_t n) {
  while (n > 0) {
    ssize_t written = ::write(fd_, data, n);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    n -= static_cast<size_t>(written);
  }
  return true;
}

bool OutputFile::commit() {
  if (!ownsFd_) return true;
  bool closed = close(fd_) == 0;
  ownsFd_ = false;
  if (tempPath_.empty() || !closed) return closed;
  SignalBlock block;
  if (rename(tempPath_.c_str(), targetPath_.c_str()) != 0) return false;  // the destructor removes it
  registerTempFile(nullptr);
  tempPath_.clear();
  return true;
}
