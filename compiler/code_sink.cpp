#include "compiler/code_sink.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "compiler/errors.h"

namespace kc {

std::unique_ptr<CodeSink> CodeSink::discarding() { return std::unique_ptr<CodeSink>(new CodeSink(-1)); }

std::unique_ptr<CodeSink> CodeSink::createFile(const std::string& hostPath) {
  // O_NONBLOCK so that a FIFO without a reader fails instead of hanging;
  // the writes themselves block as usual.
  int fd = ::open(hostPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) return nullptr;
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<CodeSink>(new CodeSink(fd));
}

CodeSink::CodeSink(int fd) : fd_(fd) {
  if (fd_ >= 0) buffer_.reserve(flushThreshold);
}

CodeSink::~CodeSink() { close(); }

void CodeSink::write(const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) put(bytes[i]);
}

bool CodeSink::flush() {
  size_t done = 0;
  while (done < buffer_.size()) {
    ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      buffer_.clear();
      return false;
    }
    done += static_cast<size_t>(n);
  }
  buffer_.clear();
  return true;
}

void CodeSink::flushOrStop() {
  if (!flush()) stopCompilation(exitDiskError, diskErrorMessage);
}

bool CodeSink::close() {
  if (fd_ < 0) return true;
  bool ok = flush();
  if (::close(fd_) != 0) ok = false;
  fd_ = -1;
  return ok;
}

}  // namespace kc
