// One source file, read through one buffer. Its text ends at its physical end
// or at its first 1Ah byte; reading past the end gives 1Ah.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "compiler/compile_state.h"

namespace kc {

class SourceFile {
 public:
  enum class OpenStatus { Opened, Missing, Unreadable };

  // Opens hostPath when it is a regular file; shownName is the name used in
  // messages. Missing: no such entry; Unreadable: not a regular file, or the
  // system refused to open it.
  static std::unique_ptr<SourceFile> open(const std::string& hostPath, const std::string& shownName,
                                          OpenStatus& status);
  // The file a DOS-style name resolves to, opened as above.
  static std::unique_ptr<SourceFile> openByName(const std::string& name, OpenStatus& status);
  ~SourceFile();
  SourceFile(const SourceFile&) = delete;
  SourceFile& operator=(const SourceFile&) = delete;

  // The next character, or -1 when the text has ended.
  int peek() { return cursor_ != end_ ? *cursor_ : refillAndPeek(); }
  uint8_t next() {
    if (cursor_ == end_ && refillAndPeek() < 0) return endOfText;
    const uint8_t c = *cursor_++;
    if (noteworthy[c]) [[unlikely]] noteByte(c);
    return c;
  }
  // The next character is CR, or the text has ended.
  bool atLineEnd() {
    const int c = peek();
    return c < 0 || c == '\r';
  }
  // Reads at least one character, then on up to the end of the line;
  // returns the last character read (1Ah when the text ended).
  uint8_t skipPastLineText();

  // Where the next character stands in the file.
  uint64_t offset() const { return bufferOffset_ + static_cast<uint64_t>(cursor_ - buffer_.get()); }

  // From now on a lone LF and the UTF-8 form of a Polish letter are noted
  // for the sizing pass's warnings.
  void watchForWarnings() { watching_ = true; }

  FileIdentity identity() const { return identity_; }
  const std::string& hostPath() const { return hostPath_; }
  const std::string& shownName() const { return shownName_; }

  static constexpr uint8_t endOfText = 0x1A;

 private:
  SourceFile(int fd, std::string hostPath, std::string shownName, FileIdentity identity, size_t bufferSize);
  int refillAndPeek();
  void noteByte(uint8_t c);
  void noteLineFeedsIn(const uint8_t* from, const uint8_t* to);
  bool isLoneLineFeed(const uint8_t* lineFeed) const;

  // LF and the lead bytes of the UTF-8 forms of Polish letters.
  static constexpr auto noteworthy = [] {
    std::array<bool, 256> table{};
    table['\n'] = table[0xC3] = table[0xC4] = table[0xC5] = true;
    return table;
  }();

  int fd_;
  std::string hostPath_;
  std::string shownName_;
  FileIdentity identity_;
  std::unique_ptr<uint8_t[]> buffer_;
  size_t bufferSize_;
  const uint8_t* cursor_;
  const uint8_t* end_;           // the buffer's text, up to a 1Ah
  uint64_t bufferOffset_ = 0;    // of the buffer's first byte
  uint8_t byteBeforeBuffer_ = 0;
  bool ended_ = false;           // no more text after end_
  bool watching_ = false;
  bool loneLineFeedNoted_ = false;
};

}  // namespace kc
