#include "compiler/source_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "common/dos_name.h"
#include "common/posix_files.h"
#include "compiler/byte_scan.h"
#include "compiler/diagnostics.h"
#include "compiler/errors.h"
#include "compiler/source_documents.h"

namespace kc {

namespace {

// Small: every page of it costs a page fault, dearer than a few more reads.
constexpr size_t largestBuffer = 1 << 14, smallestBuffer = 1 << 12;
constexpr uint8_t runEnd = '\r';  // every StopSet stops there
// Readable bytes after that CR, for readers that load a few bytes at once
// (the scans of compiler/byte_scan.h read 64 from any byte of the text or
// that CR).
constexpr size_t bufferPadding = 64;

// The first LF in [from, to) without a CR before it; before is the byte
// before from. Every line of a usual source has an LF, so the bytes are
// tested 64 at a time rather than LF by LF: a bit for each LF, less those
// whose byte before, one further back in the buffer, is a CR.
// The general reader tests them one by one.
const uint8_t* firstLoneLineFeed(const uint8_t* from, const uint8_t* to, uint8_t before, Reader reader) {
  if (from == to) return nullptr;
  if (*from == '\n' && before != '\r') return from;
  if (reader == Reader::general) {
    for (const uint8_t* at = from + 1; at < to; ++at)
      if (*at == '\n' && at[-1] != '\r') return at;
    return nullptr;
  }
  for (const uint8_t* at = from + 1; at < to; at += 64) {
    const char* const bytes = reinterpret_cast<const char*>(at);
    uint64_t lone = bytesMask<'\n'>(bytes) & ~bytesMask<'\r'>(bytes - 1);
    if (to - at < 64) lone &= bitsBelow(static_cast<unsigned>(to - at));
    if (lone) return at + __builtin_ctzll(lone);
  }
  return nullptr;
}

// The second bytes of the UTF-8 forms of the 18 Polish letters, by lead byte.
struct Utf8Letters {
  uint8_t lead;
  std::array<uint8_t, 10> seconds;  // 0 fills the row
};
constexpr Utf8Letters utf8Letters[] = {
    // clang-format off
    {0xC3, {0x93, 0xB3}},                                              // O-acute
    {0xC4, {0x84, 0x85, 0x86, 0x87, 0x98, 0x99}},                      // A-ogonek, C-acute, E-ogonek
    {0xC5, {0x81, 0x82, 0x83, 0x84, 0x9A, 0x9B, 0xB9, 0xBA, 0xBB, 0xBC}},  // L-stroke, N-, S-, Z-acute, Z-dot
    // clang-format on
};

bool isUtf8PolishLetter(uint8_t lead, uint8_t second) {
  for (const Utf8Letters& row : utf8Letters)
    if (row.lead == lead)
      return second != 0 && std::find(row.seconds.begin(), row.seconds.end(), second) != row.seconds.end();
  return false;
}

}  // namespace

const char* findLineEnd(const char* at, Reader reader) {
  if (reader == Reader::quick) return findCarriageReturn(at);
  while (*at != '\r') ++at;
  return at;
}

std::unique_ptr<SourceFile> SourceFile::open(const std::string& hostPath, const std::string& shownName,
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
  const FileIdentity identity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
  // Room for the whole of a small file and its end in one read.
  const size_t bufferSize = std::clamp<uint64_t>(static_cast<uint64_t>(st.st_size) + 1, smallestBuffer, largestBuffer);
  return std::unique_ptr<SourceFile>(new SourceFile(fd, hostPath, shownName, identity, bufferSize));
}

namespace {

// A name resolved among the texts supplied to the compile and the host's files.
std::unique_ptr<SourceFile> openSupplied(const SourceDocuments& documents, const std::string& name,
                                         SourceFile::OpenStatus& status) {
  const auto found = documents.resolve(name);
  if (!found) {
    status = SourceFile::OpenStatus::Missing;
    return nullptr;
  }
  if (!found->text) return SourceFile::open(found->hostPath, name, status);
  status = SourceFile::OpenStatus::Opened;
  return SourceFile::openText(*found->text, found->hostPath, name, documents.identityOf(found->hostPath));
}

}  // namespace

std::unique_ptr<SourceFile> SourceFile::openByName(const std::string& name, OpenStatus& status) {
  if (const SourceDocuments* documents = state().documents) return openSupplied(*documents, name, status);
  auto hostPath = common::resolveExistingPath(name);
  if (!hostPath) {
    status = OpenStatus::Missing;
    return nullptr;
  }
  return open(*hostPath, name, status);
}

SourceFile::SourceFile(int fd, std::string hostPath, std::string shownName, FileIdentity identity, size_t bufferSize)
    : fd_(fd),
      hostPath_(std::move(hostPath)),
      shownName_(std::move(shownName)),
      identity_(identity),
      buffer_(new uint8_t[bufferSize + 1 + bufferPadding]()),
      bufferSize_(bufferSize),
      cursor_(buffer_.get()),
      end_(buffer_.get()) {
  *end_ = runEnd;
}

std::unique_ptr<SourceFile> SourceFile::openText(std::string_view text, const std::string& hostPath,
                                                 const std::string& shownName, FileIdentity identity) {
  std::unique_ptr<SourceFile> file(new SourceFile(-1, hostPath, shownName, identity, text.size()));
  uint8_t* const start = file->buffer_.get();
  std::memcpy(start, text.data(), text.size());
  file->end_ = start + text.size();
  if (auto stop = static_cast<uint8_t*>(std::memchr(start, endOfText, text.size()))) file->end_ = stop;
  *file->end_ = runEnd;
  file->ended_ = true;
  return file;
}

SourceFile::~SourceFile() {
  if (fd_ >= 0) ::close(fd_);
}

// A text given whole is buffered already: it is searched now. A host file
// has nothing buffered yet, and is searched as it is read.
void SourceFile::watchForWarnings() {
  watching_ = true;
  findLoneLineFeed();
}

// The text skipped is a comment's: no letter in it is noted.
uint8_t SourceFile::skipPastLineText(Reader reader) {
  if (peek() < 0) return endOfText;
  uint8_t last = *cursor_++;  // at least one character, even a CR
  for (;;) {
    const auto* const stop =
        reinterpret_cast<const uint8_t*>(findLineEnd(reinterpret_cast<const char*>(cursor_), reader));
    if (stop != cursor_) last = stop[-1];
    cursor_ = stop;
    if (stop != end_ || refillAndPeek() < 0) return last;
  }
}

std::string_view SourceFile::takeLineRun() {
  const char* const start = reinterpret_cast<const char*>(cursor_);
  const char* const stop = findStopOrLead<'\r'>(start);
  cursor_ = reinterpret_cast<const uint8_t*>(stop);
  return {start, static_cast<size_t>(stop - start)};
}

void SourceFile::skipRead(uint64_t n) {
  const auto buffered = static_cast<uint64_t>(end_ - cursor_);
  // What lies past the buffer is not read at all: the file is moved on.
  if (n > buffered && !ended_ && ::lseek(fd_, static_cast<off_t>(n - buffered), SEEK_CUR) >= 0) {
    bufferOffset_ += static_cast<uint64_t>(end_ - buffer_.get()) + (n - buffered);
    cursor_ = end_ = buffer_.get();
    *end_ = runEnd;
    return;
  }
  while (n != 0 && peek() >= 0) {
    const size_t step = static_cast<size_t>(std::min<uint64_t>(n, static_cast<uint64_t>(end_ - cursor_)));
    cursor_ += step;
    n -= step;
  }
}

int SourceFile::refillAndPeek() {
  if (ended_) return -1;
  if (end_ != buffer_.get()) byteBeforeBuffer_ = end_[-1];
  bufferOffset_ += static_cast<uint64_t>(end_ - buffer_.get());
  const ssize_t got = common::readSome(fd_, buffer_.get(), bufferSize_);
  if (got < 0) {
    state().currentWord = shownName_;
    raiseErrorAt(errReadFailed, SourcePoint{hostPath_});
  }
  cursor_ = end_ = buffer_.get();
  if (got == 0) {
    *end_ = runEnd;
    ended_ = true;
    return -1;
  }
  end_ = buffer_.get() + got;
  if (auto stop = static_cast<uint8_t*>(std::memchr(buffer_.get(), endOfText, static_cast<size_t>(got)))) {
    end_ = stop;
    ended_ = true;
  }
  *end_ = runEnd;
  if (watching_ && !loneLineFeedNoted_) findLoneLineFeed();
  return cursor_ != end_ ? *cursor_ : -1;
}

void SourceFile::noteUtf8Lead(uint8_t lead) {
  if (!watching_) return;
  const int second = peek();
  if (second >= 0 && isUtf8PolishLetter(lead, static_cast<uint8_t>(second))) noteStatementWarning(Warning::Utf8Letter);
}

// The first LF without a CR before it, anywhere in the text: comments count
// too, since in a file with LF line ends a comment swallows the lines after
// it, which is just what the warning explains.
void SourceFile::findLoneLineFeed() {
  if (const uint8_t* lineFeed = firstLoneLineFeed(buffer_.get(), end_, byteBeforeBuffer_, state().reader)) {
    loneLineFeedNoted_ = true;
    const uint64_t at = bufferOffset_ + static_cast<uint64_t>(lineFeed - buffer_.get());
    warn(Warning::LoneLineFeed, SourcePoint{hostPath_, at, state().diagnostics.includeDepth()});
  }
}

}  // namespace kc
