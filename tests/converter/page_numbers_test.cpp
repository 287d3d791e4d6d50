/*
 * Checks how a page number is parsed from text and how one is read from a console stream.
 * convertPageNumber is tried against a table of texts; readConsoleNumber is fed temporary files
 * through readNumberFrom, which also reads the following line to show where the stream was left.
 * The two differ on bad text: the first gives nothing, the second gives 0 and keeps nothing for
 * the end of input.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/console_line.h"
#include "converter/page_numbers.h"

namespace kodmik {
namespace {

struct NumberCase {
  const char* text;
  std::optional<int16_t> value;
};

// A sign comes before the $ of a hexadecimal number. Values are cut to 16 signed bits: 65537 is
// 10001h and leaves 1, and -$FFFFFFFF wraps to 1 in 32 bits.
const NumberCase numberCases[] = {
    // clang-format off
    {"1", 1},
    {"   4", 4},
    {"+3", 3},
    {"-1", -1},
    {"0004", 4},
    {"$A", 10},
    {"$a", 10},
    {"$fF", 255},
    {"-$10", -16},
    {"+$1F", 31},
    {"65537", 1},              // the low 16 bits are kept
    {"65535", -1},             // ... as a signed value
    {"32768", -32768},
    {"2147483647", -1},
    {"-2147483648", 0},
    {"$FFFF0003", 3},
    {"$FFFFFFFF", -1},
    {"-$FFFFFFFF", 1},
    {"2147483648", std::nullopt},  // beyond 32 bits
    {"-2147483649", std::nullopt},
    {"$100000000", std::nullopt},
    {"99999999999999999999999", std::nullopt},
    {"", std::nullopt},
    {"   ", std::nullopt},
    {"x", std::nullopt},
    {"1x", std::nullopt},  // trailing garbage
    {"1 ", std::nullopt},
    {"1.0", std::nullopt},
    {"+", std::nullopt},
    {"-", std::nullopt},
    {"$", std::nullopt},
    {"-$", std::nullopt},
    {"$G", std::nullopt},
    {"$-5", std::nullopt},
    {"--1", std::nullopt},
    {"- 1", std::nullopt},
    {"0x10", std::nullopt},
    {"\t1", std::nullopt},  // only blanks are skipped
    // clang-format on
};

TEST(ConvertPageNumber, Cases) {
  for (const NumberCase& c : numberCases) EXPECT_EQ(convertPageNumber(c.text), c.value) << '"' << c.text << '"';
}

// Feeds `typed` as standard input and returns the number read and the next line.
struct ReadResult {
  std::optional<int16_t> value;
  std::string nextLine;
};

ReadResult readNumberFrom(const std::string& typed) {
  std::FILE* in = std::tmpfile();
  std::fwrite(typed.data(), 1, typed.size(), in);
  // Switching a stream from writing to reading needs a reposition, and reading has to begin at the
  // first byte.
  std::rewind(in);
  ReadResult result;
  result.value = readConsoleNumber(in);
  common::readConsoleLine(in, result.nextLine);
  std::fclose(in);
  return result;
}

TEST(ReadConsoleNumber, SkipsBlanksAndEmptyLinesAndDropsTheRestOfTheLine) {
  EXPECT_EQ(readNumberFrom("3\nnext\n").value, 3);
  EXPECT_EQ(readNumberFrom("4\r\nnext\r\n").value, 4);
  // Tabs count as blanks here, though convertPageNumber rejects one in front of a number.
  ReadResult r = readNumberFrom("\n\r\n  \t \n \t 2 rest of line\nnext\n");
  EXPECT_EQ(r.value, 2);
  EXPECT_EQ(r.nextLine, "next");
  EXPECT_EQ(readNumberFrom("-$1\tx\n").value, -1);
}

TEST(ReadConsoleNumber, AnAnswerThatIsNoNumberCountsAsZero) {
  EXPECT_EQ(readNumberFrom("abc\n").value, 0);
  EXPECT_EQ(readNumberFrom("3;\n").value, 0);
  EXPECT_EQ(readNumberFrom("99999999999\n").value, 0);
}

TEST(ReadConsoleNumber, TakesAtMost32Characters) {
  // The 31 zeros and the 3 fill the 32 characters, so the 4 is dropped with the rest of the line.
  ReadResult r = readNumberFrom(std::string(31, '0') + "34\nnext\n");
  EXPECT_EQ(r.value, 3);
  EXPECT_EQ(r.nextLine, "next");
}

TEST(ReadConsoleNumber, EndOfInputGivesNothing) {
  EXPECT_EQ(readNumberFrom("").value, std::nullopt);
  EXPECT_EQ(readNumberFrom("  \n\n\t").value, std::nullopt);
  EXPECT_EQ(readNumberFrom("  7").value, 7);  // a last line without its line end still counts
}

}  // namespace
}  // namespace kodmik
