/*
 * Checks the compiler's output for single statements and its error messages. Each source is put
 * after the same declarations, so data addresses are known beforehand and the tokens in a pattern
 * can be replaced by them. The table functions run the single checks under a trace of the source.
 */
#include "tests/codegen/golden.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include "tests/compiler/support/code_pattern.h"

namespace golden {

namespace {

// Declared before every case; their data opens the data area, in this order.
const std::string declarations =
    "ZMIENNA %N\r\n"
    "ZMIENNA &B\r\n"
    "ZMIENNA $S\r\n"
    "ZMIENNA $T\r\n"
    "STALA %K=7\r\n"
    "STALA $Q=Ala\r\n";

// Offsets of the declared items in the data area; a literal placed by the
// statement follows them.
const std::map<std::string, uint16_t> dataOffsets = {
    {"@N", 0},   {"@B", 2},   {"@S-2", 3}, {"@S-1", 4}, {"@S", 5},
    {"@T", 262}, {"@K", 517}, {"@Q", 519}, {"@L", 524},
};
// Equal to @L, and changed together with the declarations and dataOffsets. A string variable takes
// 257 bytes: the header of $S is at 3, that of $T at 260, and %K follows at 517.
constexpr size_t declaredDataSize = 524;

uint16_t dataOffsetOf(const std::string& token) {
  auto offset = dataOffsets.find(token);
  if (offset != dataOffsets.end()) return offset->second;
  // Records the failure without stopping, so the pattern is still expanded, with 0 for the
  // address.
  ADD_FAILURE() << "unknown token " << token;
  return 0;
}

std::string asText(const kctest::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

const std::string printAlRoutine =
    "B3 00 B7 00 3C 64 72 07 2C 64 FE C3 E9 F5 FF "
    "3C 0A 72 07 2C 0A FE C7 E9 F5 FF "
    "8A C8 80 C3 30 80 C7 30 80 C1 30 "
    "B4 02 8A D3 CD 21 B4 02 8A D7 CD 21 B4 02 8A D1 CD 21";

void expectCode(const CodeCase& test) {
  const std::string source = declarations + test.source + "\r\n";
  const std::string code = asText(kctest::expandCodePattern(test.code, '@', dataOffsetOf));
  kctest::CompileResult result = kctest::compileSource(source);
  // ASSERT leaves the function here, so no image is examined after a failed compilation.
  ASSERT_EQ(result.exitCode, 0) << result.printed;
  const std::string image = asText(result.com);
  EXPECT_EQ(image.substr(0, code.size()), code);
  // The literal lies behind the code and the declared data: after 10 bytes of code it starts at
  // 534.
  EXPECT_EQ(image.substr(code.size() + declaredDataSize, test.data.size()), test.data);
  size_t sizingData = test.sizingData < 0 ? test.data.size() : static_cast<size_t>(test.sizingData);
  // The image's length follows the sizing pass, so it can differ from what the literal alone would
  // give.
  EXPECT_EQ(image.size(), code.size() + declaredDataSize + sizingData);
  kctest::expectPassesAgree(source);
}

void expectError(const ErrorCase& test) {
  kctest::CompileResult result = kctest::compileSource(declarations + test.source + "\r\n");
  EXPECT_EQ(result.exitCode, test.exitCode) << result.printed;
  // The prefix and the line end pin the whole message; one that merely begins the same way does
  // not match.
  EXPECT_NE(result.printed.find("Blad: " + test.message + "\n"), std::string::npos) << result.printed;
}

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
