// Where the program's bytes go, code through emit() and at the end the data
// image: nowhere in the sizing pass (only counted), a buffered .COM file in
// the emitting pass.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kc {

class CodeSink {
 public:
  static std::unique_ptr<CodeSink> discarding();
  // Creates (or empties) the file; nothing when the system refuses.
  static std::unique_ptr<CodeSink> createFile(const std::string& hostPath);
  ~CodeSink();
  CodeSink(const CodeSink&) = delete;
  CodeSink& operator=(const CodeSink&) = delete;

  void put(uint8_t byte) {
    ++bytesWritten_;
    if (fd_ < 0) return;
    buffer_.push_back(byte);
    if (buffer_.size() >= flushThreshold) flushOrStop();
  }
  void write(const uint8_t* bytes, size_t count);
  uint64_t bytesWritten() const { return bytesWritten_; }

  // Writes out what is buffered and closes; false when the system reports a
  // failure. Safe to call twice.
  bool close();

 private:
  explicit CodeSink(int fd);
  bool flush();
  void flushOrStop();  // a failed write ends the compilation with "Blad dyskowy!"

  static constexpr size_t flushThreshold = 1 << 16;
  int fd_;
  std::vector<uint8_t> buffer_;
  uint64_t bytesWritten_ = 0;
};

}  // namespace kc
