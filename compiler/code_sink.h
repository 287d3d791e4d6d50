// Where the program's bytes go, code through emit() and at the end the data
// image: memory in the sizing pass (the first 64 KB kept, the rest only
// counted), a buffered .COM file in the emitting pass. Buffers are no larger
// than they must be: every page of memory first touched costs a page fault,
// dearer than a few more writes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>

namespace kc {

class CodeSink {
public:
  // No file: the first 64 KB are kept, which is every byte of a program
  // that fits a .COM.
  static std::unique_ptr<CodeSink> keeping();
  // Creates the file, or opens it to be written over (what is left of the
  // old bytes is cut off on closing); nothing when the system refuses.
  static std::unique_ptr<CodeSink> createFile(const std::string& hostPath);
  ~CodeSink();
  CodeSink(const CodeSink&) = delete;
  CodeSink& operator=(const CodeSink&) = delete;

  // Inline, so that a statement's few bytes of known count are stored
  // directly.
  void write(std::span<const uint8_t> bytes) {
    bytesWritten_ += bytes.size();
    if (bytes.size() > capacity_ - used_) [[unlikely]] {
      writeUnbuffered(bytes);
      return;
    }
    if (!bytes.empty()) std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
  }
  uint64_t bytesWritten() const { return bytesWritten_; }

  // What a sink without a file kept, handed over; it keeps nothing more.
  struct Kept {
    std::unique_ptr<uint8_t[]> bytes;
    size_t size = 0;
  };
  Kept takeKept();

  // Writes out what is buffered and closes; false when the system reports a
  // failure. Safe to call twice.
  bool close();

private:
  CodeSink(int fd, size_t capacity);
  bool flush();
  bool cutAfterWritten();
  // The buffer, then bytes that do not fit it; a failed write ends the
  // compilation with "Blad dyskowy!". Without a file: what fits is kept.
  void writeUnbuffered(std::span<const uint8_t> bytes);

  int fd_;  // -1: no file
  size_t capacity_;
  std::unique_ptr<uint8_t[]> buffer_;
  size_t used_ = 0;
  uint64_t bytesWritten_ = 0;
};

}  // namespace kc
