#include "converter/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/dos_name.h"
#include "common/posix_files.h"

namespace kodmik {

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
  struct stat st;
  if (stat(target->c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    return S_ISDIR(st.st_mode) ? ReplaceStatus::cannotCreate : openDirect(*target);
  replacing_ = true;
  return replacement_.open(*target);
}

common::ReplaceStatus OutputFile::openDirect(const std::string& path) {
  directFd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  ownsFd_ = directFd_ >= 0;
  return ownsFd_ ? common::ReplaceStatus::done : common::ReplaceStatus::cannotCreate;
}

bool OutputFile::write(const uint8_t* data, size_t n) {
  return replacing_ ? replacement_.write(data, n) : common::writeAll(directFd_, data, n);
}

bool OutputFile::commit() {
  if (replacing_) return replacement_.commit() == common::ReplaceStatus::done;
  if (!ownsFd_) return true;
  ownsFd_ = false;
  return close(directFd_) == 0;
}

}  // namespace kodmik
