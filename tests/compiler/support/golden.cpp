/*
 * Checks the code and the errors of single statements by compiling them behind a fixed set of
 * declarations. Because the prelude always takes the same data space, a pattern can name an
 * address as [%N] and have it worked out from the table here. expectCode compares the code, the
 * statement's own data and the agreement of the passes; the error checks compare the last printed
 * line, the exit code and the pass that stopped. The list forms call these for each row and go on
 * after a failed one.
 */
#include "tests/compiler/support/golden.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "tests/compiler/support/code_pattern.h"

namespace golden {

// preludeSymbols and preludeDataSize describe these lines in this order. A declaration added,
// moved or resized shifts the offsets after it.
const char* const prelude =
    "ZMIENNA %N\r\n"
    "ZMIENNA &B\r\n"
    "ZMIENNA $S\r\n"
    "ZMIENNA $T\r\n"
    "ZMIENNA %W\r\n"
    "STALA %K=7\r\n"
    "STALA &K=9\r\n"
    "STALA $Q=Ala\r\n"
    "STALA $N=PLIK.TXT\r\n";

namespace {

// Each offset is the sum of the sizes before it. $S has a 2-byte header at 3 and its text from 5
// to 259, which puts the header of $T at 260. For strings the offset is that of the first
// character, not of the header.
struct PreludeSymbol {
  const char* name;
  uint16_t offset;  // from the start of the data area
};

// clang-format off
constexpr PreludeSymbol preludeSymbols[] = {
    {"%N",    0},  // 2 bytes
    {"&B",    2},  // 1 byte
    {"$S",    5},  // header at 3, 255 bytes of text
    {"$T",  262},  // header at 260
    {"%W",  517},  // 2 bytes
    {"%K",  519},  // 2 bytes
    {"&K",  521},  // 1 byte
    {"$Q",  522},  // Ala, 00, "$"
    {"$N",  527},  // PLIK.TXT, 00, "$"
};
// clang-format on
constexpr uint16_t preludeDataSize = 537;

// The data offset of a prelude name, or of "lit": the data after the prelude's.
uint16_t baseOffset(const std::string& name) {
  if (name == "lit") return preludeDataSize;
  for (const PreludeSymbol& symbol : preludeSymbols)
    if (name == symbol.name) return symbol.offset;
  // The failure is not fatal, so 0 is returned to let the rest of the pattern be expanded.
  ADD_FAILURE() << "unknown name in pattern: " << name;
  return 0;
}

// The data offset [name], [name+N] or [name-N] stands for.
uint16_t tokenOffset(const std::string& token) {
  const std::string inside = token.substr(1, token.size() - 2);
  // The search skips the first character of the name. atoi then reads the sign with the number:
  // [$S-2] becomes 5 - 2 = 3, the header of $S.
  const size_t sign = inside.find_first_of("+-", 1);
  if (sign == std::string::npos) return baseOffset(inside);
  const int distance = std::atoi(inside.c_str() + sign);
  return static_cast<uint16_t>(baseOffset(inside.substr(0, sign)) + distance);
}

std::string hex(const kctest::Bytes& bytes) {
  std::string text;
  for (uint8_t b : bytes) {
    char cell[4];
    std::snprintf(cell, sizeof cell, "%02X ", b);
    text += cell;
  }
  if (!text.empty()) text.pop_back();
  return text;
}

// Adds the last CR LF, so a test's source is written without one.
std::string withPrelude(const std::string& source) { return std::string(prelude) + source + "\r\n"; }

}  // namespace

void expectCode(const CodeCase& test) {
  const std::string source = withPrelude(test.source);
  const kctest::Bytes code = kctest::expandCodePattern(test.code, '[', tokenOffset);
  const kctest::CompileResult result = kctest::compileSource(source);
  ASSERT_EQ(result.exitCode, 0) << result.printed;
  const kctest::Bytes& image = result.com;
  // A negative sizingData means that the sizing pass counted just the bytes in data. A larger
  // value allows for space that was counted but not filled.
  const size_t sizingData = test.sizingData < 0 ? test.data.size() : static_cast<size_t>(test.sizingData);
  ASSERT_LE(test.data.size(), sizingData) << "the data image holds only what the sizing pass counted";
  // Has to hold before the iterators below are formed, as they rely on the image being this long.
  // Counted space past data is checked for its size but not its contents.
  ASSERT_EQ(image.size(), code.size() + preludeDataSize + sizingData) << hex(image);
  EXPECT_EQ(hex(kctest::Bytes(image.begin(), image.begin() + code.size())), hex(code));
  const auto placed = image.begin() + static_cast<std::ptrdiff_t>(code.size() + preludeDataSize);
  EXPECT_EQ(std::string(placed, placed + static_cast<std::ptrdiff_t>(test.data.size())), test.data);
  kctest::expectPassesAgree(result);
}

namespace {

// The error line ends what kc printed; a message may hold an LF of the
// source (an unknown word quoted whole).
void expectErrorIn(const std::string& source, const ErrorCase& test) {
  const kctest::CompileResult result = kctest::compileSource(source);
  EXPECT_EQ(result.exitCode, test.exitCode) << result.printed;
  const std::string line = "Blad: " + test.message + "\n";
  // The min keeps the subtraction from wrapping when less was printed than the expected line; the
  // comparison then fails in the ordinary way.
  const size_t start = result.printed.size() - std::min(line.size(), result.printed.size());
  EXPECT_EQ(result.printed.substr(start), line);
  EXPECT_TRUE(start == 0 || result.printed[start - 1] == '\n') << result.printed;
  // Unless the test names a pass, exit code 7 is expected from the emitting pass and any other
  // from the sizing pass. The printed "Kompilacja pliku" shows that the emitting pass was reached,
  // and a .COM must exist in just that case.
  const kc::Pass pass = test.pass.value_or(test.exitCode == 7 ? kc::Pass::Emitting : kc::Pass::Sizing);
  const bool emittingPassRan = result.printed.find("Kompilacja pliku") != std::string::npos;
  EXPECT_EQ(emittingPassRan, pass == kc::Pass::Emitting) << result.printed;
  ASSERT_EQ(result.comWritten, pass == kc::Pass::Emitting) << result.printed;
  if (test.partialCom) {
    EXPECT_EQ(hex(result.com), hex(kctest::hexBytes(*test.partialCom)));
  }
}

}  // namespace

void expectError(const ErrorCase& test) { expectErrorIn(withPrelude(test.source), test); }

// The source is compiled exactly as given, with no declarations before it and no line end added.
void expectErrorAlone(const ErrorCase& test) { expectErrorIn(test.source, test); }

void expectCodes(const std::vector<CodeCase>& tests) {
  for (const CodeCase& test : tests) {
    SCOPED_TRACE(test.source);
    expectCode(test);
  }
}

void expectErrors(const std::vector<ErrorCase>& tests) {
  for (const ErrorCase& test : tests) {
    SCOPED_TRACE(test.source);
    expectError(test);
  }
}

}  // namespace golden
