// The buffer scans: the SSE2 half held against the byte-by-byte half at
// every offset and length around their 16- and 64-byte steps, in a buffer
// that ends where an unreadable page begins.
#include "compiler/byte_scan.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

// A reading buffer as the source reader keeps it: the text, its CR and the
// 64 bytes that may be read after that, the last of them right before a
// page that faults when read.
class GuardedText {
public:
  static constexpr size_t padding = 64;

  explicit GuardedText(std::string_view text, char fill = 'x') {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t size = text.size() + 1 + padding;
    mappedSize_ = (size + page - 1) / page * page + page;
    mapped_ =
        static_cast<char*>(mmap(nullptr, mappedSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    if (mapped_ == MAP_FAILED) throw std::runtime_error("mmap failed");
    char* const guard = mapped_ + mappedSize_ - page;
    mprotect(guard, page, PROT_NONE);
    begin_ = guard - size;
    std::memcpy(begin_, text.data(), text.size());
    end_ = begin_ + text.size();
    *end_ = '\r';
    std::memset(end_ + 1, fill, padding);
  }
  ~GuardedText() { munmap(mapped_, mappedSize_); }
  GuardedText(const GuardedText&) = delete;
  GuardedText& operator=(const GuardedText&) = delete;

  const char* begin() const { return begin_; }
  // The CR after the text: the last byte a scan may start from.
  const char* end() const { return end_; }

private:
  char* mapped_;
  size_t mappedSize_;
  char* begin_;
  char* end_;
};

// Every scan, from `from`, in both halves.
void expectHalvesAgree(const char* from) {
#if defined(__SSE2__)
  namespace fast = kc::scan_sse2;
  namespace plain = kc::scan_bytewise;
  EXPECT_EQ((fast::findStopOrLead<' ', '\t', '=', '#', '*', '\r'>(from)),
            (plain::findStopOrLead<' ', '\t', '=', '#', '*', '\r'>(from)));
  EXPECT_EQ(fast::findStopOrLead<'\r'>(from), plain::findStopOrLead<'\r'>(from));
  EXPECT_EQ((fast::bytesMask<' ', '\t'>(from)), (plain::bytesMask<' ', '\t'>(from)));
  EXPECT_EQ(fast::bytesMask<'\r'>(from), plain::bytesMask<'\r'>(from));
  EXPECT_EQ(fast::bytesMask<','>(from), plain::bytesMask<','>(from));
  EXPECT_EQ(fast::digitsMask(from), plain::digitsMask(from));
#else
  GTEST_SKIP() << "only the byte-by-byte half is built here";
#endif
}

// Scans from every byte of the text and from its CR.
void expectHalvesAgreeThroughout(std::string_view text) {
  const GuardedText buffer(text);
  for (const char* from = buffer.begin(); from <= buffer.end(); ++from) {
    SCOPED_TRACE(from - buffer.begin());
    expectHalvesAgree(from);
    if (testing::Test::HasFailure()) return;
  }
}

// The bytes a scan looks for, and their neighbours, which it must pass.
constexpr char marks[] = {' ', '\t', '=', '#',    '*',    '\r',   ',',    '\n',   '\0',   '0',
                          '9', '/',  ':', '\xC2', '\xC3', '\xC4', '\xC5', '\xC6', '\x80', '\xFF'};

// One mark among plain letters, at every distance from every start up to
// past two 64-byte steps.
TEST(ByteScan, HalvesAgreeOnOneMarkAtEveryDistance) {
  for (const char mark : marks) {
    for (size_t at = 0; at < 140; ++at) {
      SCOPED_TRACE(testing::Message() << "mark " << int(static_cast<uint8_t>(mark)) << " at " << at);
      std::string text(at + 1, 'k');
      text[at] = mark;
      expectHalvesAgreeThroughout(text);
      if (HasFailure()) return;
    }
  }
}

// Texts of every length to past two steps, marks strewn among letters.
TEST(ByteScan, HalvesAgreeOnStrewnMarks) {
  std::mt19937 random(20270104);
  for (size_t length = 0; length < 160; ++length) {
    for (int round = 0; round < 8; ++round) {
      std::string text(length, 'A');
      for (char& c : text)
        if (random() % 6 == 0) c = marks[random() % std::size(marks)];
      SCOPED_TRACE(testing::Message() << "length " << length << " round " << round);
      expectHalvesAgreeThroughout(text);
      if (HasFailure()) return;
    }
  }
}

// Padding that holds every mark is read but never found past the CR.
TEST(ByteScan, StopsAtTheCarriageReturnWhateverThePaddingHolds) {
  const GuardedText buffer("abc", ',');
  EXPECT_EQ(kc::findWordEnd(buffer.begin()), buffer.end());
  EXPECT_EQ(kc::findCarriageReturn(buffer.begin()), buffer.end());
  EXPECT_EQ(kc::findCarriageReturn(buffer.end()), buffer.end());
}

TEST(ByteScan, BytesBeforeBlankIsTheFirstWordsLength) {
  const struct {
    const char* bytes;  // eight at least
    size_t length;
  } cases[] = {
      {"NIC\r\nxxxx", 3}, {"I-\tC+ xx", 2}, {" NIC    ", 0},        {"NIC\0\r\nxx", 4},
      {"ABCDEFGH", 8},    {"ABCDEFG ", 7},  {"\n\x0B\x1F! xxx", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    char eight[8];
    std::memcpy(eight, c.bytes, sizeof eight);
    EXPECT_EQ(kc::bytesBeforeBlank(eight), c.length);
  }
}

}  // namespace
