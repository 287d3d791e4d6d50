#include "tests/services/golden.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/compiler/support/code_pattern.h"

namespace golden {

const char* const prelude =
    "ZMIENNA &B\r\n"
    "ZMIENNA %W\r\n"
    "ZMIENNA $S\r\n"
    "STALA &K=9\r\n"
    "STALA $N=PLIK.TXT\r\n";

namespace {

struct PreludeSymbol {
  const char* name;
  uint16_t offset;  // from the start of the data area
};

constexpr PreludeSymbol preludeSymbols[] = {
    {"&B", 0},    // 1 byte
    {"%W", 1},    // 2 bytes
    {"$S", 5},    // header at 3, 255 bytes of text
    {"&K", 260},  // 1 byte
    {"$N", 261},  // PLIK.TXT, 00, "$"
};
constexpr uint16_t preludeDataSize = 271;

// The data offset [name] or [lit+N] stands for.
uint16_t symbolOffset(const std::string& token) {
  std::string name = token.substr(1, token.size() - 2);
  if (name.rfind("lit", 0) == 0) {
    uint16_t extra = name.size() > 4 ? static_cast<uint16_t>(std::stoi(name.substr(4))) : 0;
    return preludeDataSize + extra;
  }
  for (const auto& symbol : preludeSymbols)
    if (name == symbol.name) return symbol.offset;
  ADD_FAILURE() << "unknown symbol in pattern: " << token;
  return 0;
}

std::string hex(const std::vector<uint8_t>& bytes) {
  std::string text;
  for (uint8_t b : bytes) {
    char cell[4];
    std::snprintf(cell, sizeof cell, "%02X ", b);
    text += cell;
  }
  if (!text.empty()) text.pop_back();
  return text;
}

}  // namespace

void expectCase(const Case& c) {
  SCOPED_TRACE(c.line);
  const std::string text = std::string(prelude) + c.line + "\r\n";
  const auto result = kctest::compileSource(text);
  ASSERT_EQ(result.exitCode, 0) << result.printed;
  const auto expected = kctest::expandCodePattern(c.code, '[', symbolOffset);
  ASSERT_GE(result.com.size(), expected.size() + preludeDataSize + c.data.size()) << hex(result.com);
  const std::vector<uint8_t> code(result.com.begin(), result.com.begin() + expected.size());
  EXPECT_EQ(hex(code), hex(expected));
  const auto placed = result.com.begin() + expected.size() + preludeDataSize;
  EXPECT_EQ(std::string(placed, placed + c.data.size()), c.data);
  kctest::expectPassesAgree(text);
}

void expectError(const ErrorCase& c) {
  SCOPED_TRACE(c.line);
  const auto result = kctest::compileSource(std::string(prelude) + c.line + "\r\n");
  EXPECT_EQ(result.exitCode, c.exitCode) << result.printed;
  EXPECT_EQ(result.lastLine(), "Blad: " + c.message);
  // Only undeclared names wait for the emitting pass; the sizing pass stops
  // at every other error, before a .COM is written.
  EXPECT_EQ(result.comWritten, c.exitCode == 7) << result.printed;
}

}  // namespace golden
