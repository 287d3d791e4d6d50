#include "compiler/code_sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "common/posix_files.h"
#include "compiler/errors.h"

namespace kc {

namespace {

constexpr size_t keptBytes = 1 << 16, fileBufferSize = 1 << 14;

}  // namespace

std::unique_ptr<CodeSink> CodeSink::keeping() { return std::unique_ptr<CodeSink>(new CodeSink(-1, keptBytes)); }

std::unique_ptr<CodeSink> CodeSink::createFile(const std::string& hostPath) {
  // O_NONBLOCK so that a FIFO without a reader fails instead of hanging;
  // the writes themselves block as usual. No O_TRUNC: ext4 writes a file
  // emptied that way back to the disk on close, which costs more than the
  // whole compilation; close() cuts the file after the bytes written instead.
  int fd = ::open(hostPath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) return nullptr;
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<CodeSink>(new CodeSink(fd, fileBufferSize));
}

CodeSink::CodeSink(int fd, size_t capacity) : fd_(fd), capacity_(capacity), buffer_(new uint8_t[capacity]) {}

CodeSink::~CodeSink() { close(); }

bool CodeSink::flush() {
  const bool ok = common::writeAll(fd_, buffer_.get(), used_);
  used_ = 0;
  return ok;
}

CodeSink::Kept CodeSink::takeKept() {
  Kept kept{std::move(buffer_), used_};
  capacity_ = used_ = 0;
  return kept;
}

void CodeSink::writeUnbuffered(std::span<const uint8_t> bytes) {
  if (fd_ < 0) {
    const size_t room = capacity_ - used_;
    std::copy_n(bytes.begin(), std::min(bytes.size(), room), buffer_.get() + used_);
    used_ += std::min(bytes.size(), room);
    return;
  }
  if (!flush() || !common::writeAll(fd_, bytes.data(), bytes.size())) stopCompilation(exitDiskError, diskErrorMessage);
}

// The file ends where the writes that succeeded ended, as if it had been
// emptied first; a FIFO or device has no end to cut.
bool CodeSink::cutAfterWritten() {
  struct stat st;
  if (::fstat(fd_, &st) != 0) return false;
  if (!S_ISREG(st.st_mode)) return true;
  const off_t end = ::lseek(fd_, 0, SEEK_CUR);
  return end >= 0 && (st.st_size == end || ::ftruncate(fd_, end) == 0);
}

bool CodeSink::close() {
  if (fd_ < 0) return true;
  bool ok = flush();
  if (!cutAfterWritten()) ok = false;
  if (::close(fd_) != 0) ok = false;
  fd_ = -1;
  buffer_.reset();
  return ok;
}

}  // namespace kc
