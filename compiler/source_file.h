// One source file, read through one buffer. Its text ends at its physical end
// or at its first 1Ah byte; reading past the end gives 1Ah.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "compiler/compile_state.h"

namespace kc {

// The lead bytes of the UTF-8 forms of the Polish letters.
constexpr bool isUtf8Lead(uint8_t c) { return c >= 0xC3 && c <= 0xC5; }
constexpr bool isBlank(uint8_t c) { return c == ' ' || c == '\t'; }
// Past the blanks from at, in buffered text: the CR after it ends them.
inline const char* skipBlanks(const char* at) {
  while (isBlank(static_cast<uint8_t>(*at))) ++at;
  return at;
}

// The first CR from at on in buffered text (the one after it ends the
// search): 64 bytes a step for the quick reader, one by one for the general.
const char* findLineEnd(const char* at, Reader reader);

// Characters a reader stops at. CR and the UTF-8 lead bytes stop every run,
// so line ends and letters are always met one at a time through next(); the
// CR also stands after the buffered text, so a run needs no end test.
using StopSet = std::array<bool, 256>;
constexpr StopSet stopsAt(std::string_view characters) {
  StopSet stops{};
  for (char c : characters) stops[static_cast<uint8_t>(c)] = true;
  for (int c = 0; c < 256; ++c) stops[c] = stops[c] || isUtf8Lead(static_cast<uint8_t>(c));
  stops['\r'] = true;
  return stops;
}

class SourceFile {
public:
  enum class OpenStatus { Opened, Missing, Unreadable };

  // Opens hostPath when it is a regular file; shownName is the name used in
  // messages. Missing: no such entry; Unreadable: not a regular file, or the
  // system refused to open it.
  static std::unique_ptr<SourceFile> open(const std::string& hostPath, const std::string& shownName,
                                          OpenStatus& status);
  // The file a DOS-style name resolves to, opened as above; with texts
  // supplied to the compile, the text the name resolves to among them.
  static std::unique_ptr<SourceFile> openByName(const std::string& name, OpenStatus& status);
  // A file whose whole text is given: nothing is read from the host.
  static std::unique_ptr<SourceFile> openText(std::string_view text, const std::string& hostPath,
                                              const std::string& shownName, FileIdentity identity);
  ~SourceFile();
  SourceFile(const SourceFile&) = delete;
  SourceFile& operator=(const SourceFile&) = delete;

  // The next character, or -1 when the text has ended.
  int peek() { return cursor_ != end_ ? *cursor_ : refillAndPeek(); }
  uint8_t next() {
    if (cursor_ == end_ && refillAndPeek() < 0) return endOfText;
    const uint8_t c = *cursor_++;
    if (isUtf8Lead(c)) [[unlikely]]
      noteUtf8Lead(c);
    return c;
  }
  // The next character is CR, or the text has ended.
  bool atLineEnd() {
    const int c = peek();
    return c < 0 || c == '\r';
  }
  // The characters from here up to the first that stops holds or the end of
  // what is buffered (none at either), consumed: the fast path of the
  // readers, for runs of plain text.
  std::string_view takeRun(const StopSet& stops) {
    const uint8_t* const start = cursor_;
    const uint8_t* at = start;  // a local: a byte read could be cursor_'s own
    while (!stops[*at]) ++at;
    cursor_ = at;
    return {reinterpret_cast<const char*>(start), static_cast<size_t>(at - start)};
  }
  // takeRun up to a CR or a UTF-8 lead byte, the run of a reader of the
  // rest of a line, 16 bytes a step.
  std::string_view takeLineRun();
  // What is buffered from here on, unread (a CR stands after it, and 64
  // more bytes that may be read but mean nothing); skip(n) reads n of those
  // characters. For readers that look ahead before they read; a UTF-8 lead
  // byte must go through next().
  std::string_view buffered() const {
    return {reinterpret_cast<const char*>(cursor_), static_cast<size_t>(end_ - cursor_)};
  }
  void skip(size_t n) { cursor_ += n; }
  // Goes on n characters, as many as an earlier pass read from here, where
  // nothing is to be noted; those past the buffer are not read.
  void skipRead(uint64_t n);
  // Reads at least one character, then on up to the end of the line, the
  // reader's own way; returns the last character read (1Ah when the text
  // ended).
  uint8_t skipPastLineText(Reader reader);
  // At a CR that is followed by a buffered character other than a UTF-8
  // lead byte: reads both and gives the second. Otherwise reads nothing and
  // gives -1, for the general path.
  int takeLineEnd() {
    if (end_ - cursor_ < 2 || cursor_[0] != '\r' || isUtf8Lead(cursor_[1])) return -1;
    cursor_ += 2;
    return cursor_[-1];
  }

  // Where the next character stands in the file.
  uint64_t offset() const { return bufferOffset_ + static_cast<uint64_t>(cursor_ - buffer_.get()); }

  // From now on the first lone LF and the UTF-8 forms of Polish letters are
  // noted for the sizing pass's warnings.
  void watchForWarnings();

  FileIdentity identity() const { return identity_; }
  const std::string& hostPath() const { return hostPath_; }
  const std::string& shownName() const { return shownName_; }

  static constexpr uint8_t endOfText = 0x1A;

private:
  SourceFile(int fd, std::string hostPath, std::string shownName, FileIdentity identity, size_t bufferSize);
  int refillAndPeek();
  void noteUtf8Lead(uint8_t lead);
  void findLoneLineFeed();

  int fd_;  // -1 for a text given whole
  std::string hostPath_;
  std::string shownName_;
  FileIdentity identity_;
  std::unique_ptr<uint8_t[]> buffer_;  // bufferSize_ bytes, the CR after the text, bufferPadding
  size_t bufferSize_;
  const uint8_t* cursor_;
  uint8_t* end_;               // the buffer's text, up to a 1Ah
  uint64_t bufferOffset_ = 0;  // of the buffer's first byte
  uint8_t byteBeforeBuffer_ = 0;
  bool ended_ = false;  // no more text after end_
  bool watching_ = false;
  bool loneLineFeedNoted_ = false;
};

}  // namespace kc
