// A source file read through one large buffer. The text ends at its physical
// end or at the first 1Ah byte; reading past the end gives 1Ah.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "compiler/compile_state.h"

namespace kc {

class SourceReader {
 public:
  enum class OpenStatus { Opened, Missing, Unreadable };

  // Opens hostPath when it is a regular file; shownName is the name used in
  // messages. Missing: no such entry; Unreadable: not a regular file, or the
  // system refused to open it.
  static std::unique_ptr<SourceReader> open(const std::string& hostPath, const std::string& shownName,
                                            OpenStatus& status);
  ~SourceReader();
  SourceReader(const SourceReader&) = delete;
  SourceReader& operator=(const SourceReader&) = delete;

  // The next character, or -1 when the text has ended.
  int peek() {
    if (position_ < length_) {
      uint8_t c = buffer_[position_];
      return c == endOfText ? -1 : c;
    }
    return refillAndPeek();
  }
  uint8_t next() {
    int c = peek();
    if (c < 0) return endOfText;
    ++position_;
    return static_cast<uint8_t>(c);
  }
  // Reads at least one character, then on up to the end of the line;
  // returns the last character read (1Ah when the text ended).
  uint8_t skipPastLineText();

  FileIdentity identity() const { return identity_; }
  const std::string& shownName() const { return shownName_; }

  static constexpr uint8_t endOfText = 0x1A;

 private:
  SourceReader(int fd, std::string shownName, FileIdentity identity);
  int refillAndPeek();

  int fd_;
  std::string shownName_;
  FileIdentity identity_;
  std::vector<uint8_t> buffer_;
  size_t position_ = 0;
  size_t length_ = 0;
  bool physicalEnd_ = false;
};

}  // namespace kc
