#include "tests/codegen/golden.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <sstream>

#include "tests/compiler/support/compile_run.h"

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
constexpr size_t declaredDataSize = 524;

size_t patternSize(const std::string& pattern) {
  std::istringstream tokens(pattern);
  size_t size = 0;
  for (std::string token; tokens >> token;) size += token[0] == '@' ? 2 : 1;
  return size;
}

// The pattern's bytes for code that starts at 100h, its data right after it.
std::string expandPattern(const std::string& pattern) {
  const uint16_t dataBase = static_cast<uint16_t>(0x100 + patternSize(pattern));
  std::istringstream tokens(pattern);
  std::string bytes;
  for (std::string token; tokens >> token;) {
    if (token[0] != '@') {
      bytes += static_cast<char>(std::stoi(token, nullptr, 16));
      continue;
    }
    auto offset = dataOffsets.find(token);
    if (offset == dataOffsets.end()) {
      ADD_FAILURE() << "unknown token " << token;
      continue;
    }
    uint16_t address = static_cast<uint16_t>(dataBase + offset->second);
    bytes += static_cast<char>(address & 0xFF);
    bytes += static_cast<char>(address >> 8);
  }
  return bytes;
}

}  // namespace

Compiled compileWhole(const std::string& source) {
  kctest::CompileResult result = kctest::compileSource(source);
  return {result.exitCode, result.printed, std::string(result.com.begin(), result.com.end())};
}

std::string hexBytes(const std::string& text) {
  EXPECT_EQ(text.find('@'), std::string::npos) << "hexBytes takes no address tokens";
  return expandPattern(text);
}

const std::string printAlRoutine =
    "B3 00 B7 00 3C 64 72 07 2C 64 FE C3 E9 F5 FF "
    "3C 0A 72 07 2C 0A FE C7 E9 F5 FF "
    "8A C8 80 C3 30 80 C7 30 80 C1 30 "
    "B4 02 8A D3 CD 21 B4 02 8A D7 CD 21 B4 02 8A D1 CD 21";

void expectCode(const CodeCase& test) {
  const std::string source = declarations + test.source + "\r\n";
  const std::string code = expandPattern(test.code);
  Compiled result = compileWhole(source);
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(result.image.substr(0, code.size()), code);
  EXPECT_EQ(result.image.substr(code.size() + declaredDataSize, test.data.size()), test.data);
  size_t sizingData = test.sizingData < 0 ? test.data.size() : static_cast<size_t>(test.sizingData);
  EXPECT_EQ(result.image.size(), code.size() + declaredDataSize + sizingData);
  kctest::expectPassesAgree(source);
}

void expectError(const ErrorCase& test) {
  Compiled result = compileWhole(declarations + test.source + "\r\n");
  EXPECT_EQ(result.exitCode, test.exitCode) << result.output;
  EXPECT_NE(result.output.find("Blad: " + test.message + "\n"), std::string::npos) << result.output;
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
