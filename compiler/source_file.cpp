#include "compiler/source_reader.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "compiler/errors.h"

namespace kc {

namespace {
constexpr size_t bufferSize = 1 << 16;
}

std::unique_ptr<SourceReader> SourceReader::open(const std::string& hostPath, const std::string& shownName,
                                                 OpenStatus& status) {
  struct stat st;
  if (::stat(hostPath.c_str(), &st) != 0) {
    status = (errno == ENOENT || errno == ENOTDIR) ? OpenStatus::Missing : OpenStatus::Unreadable;
    return nullptr;
  }
  status = OpenStatus::Unreadable;
  if (!S_ISREG(st.st_mode)) return nullptr;
  // O_NONBLOCK so that a name swapped for a FIFO after the stat cannot hang.
  int fd = ::open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  status = OpenStatus::Opened;
  FileIdentity identity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
  return std::unique_ptr<SourceReader>(new SourceReader(fd, shownName, identity));
}

SourceReader::SourceReader(int fd, std::string shownName, FileIdentity identity)
    : fd_(fd), shownName_(std::move(shownName)), identity_(identity), buffer_(bufferSize) {}

SourceReader::~SourceReader() { ::close(fd_); }

uint8_t SourceReader::skipPastLineText() {
  uint8_t last = next();
  for (;;) {
    const uint8_t* start = buffer_.data() + position_;
    const uint8_t* end = buffer_.data() + length_;
    const uint8_t* stop = static_cast<const uint8_t*>(std::memchr(start, '\r', end - start));
    if (!stop) stop = end;
    if (auto ended = static_cast<const uint8_t*>(std::memchr(start, endOfText, stop - start))) stop = ended;
    if (stop != start) last = stop[-1];
    position_ = static_cast<size_t>(stop - buffer_.data());
    if (stop != end) return last;
    if (refillAndPeek() < 0) return last;
  }
}

int SourceReader::refillAndPeek() {
  if (physicalEnd_) return -1;
  ssize_t got;
  do {
    got = ::read(fd_, buffer_.data(), buffer_.size());
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    state().currentWord = shownName_;
    raiseError(errReadFailed);
  }
  position_ = 0;
  length_ = static_cast<size_t>(got);
  if (got == 0) {
    physicalEnd_ = true;
    return -1;
  }
  return peek();
}

}  // namespace kc
