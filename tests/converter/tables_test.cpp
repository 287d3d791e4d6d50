// The translation for every byte, input page and output page, checked
// against the published code pages as the C library's iconv knows them
// (and the Mazowia letters as the compiler knows them).
#include <gtest/gtest.h>
#include <iconv.h>

#include <iostream>
#include <optional>
#include <vector>

#include "common/mazowia.h"
#include "converter/code_pages.h"
#include "converter/translation.h"

namespace kodmik {
namespace {

// The 18 letters as Unicode, in the same order, with their plain forms.
constexpr char32_t polishLetters[18] = {0x105, 0x107, 0x119, 0x142, 0x144, 0xF3, 0x15B, 0x17A, 0x17C,
                                        0x104, 0x106, 0x118, 0x141, 0x143, 0xD3, 0x15A, 0x179, 0x17B};
constexpr char plainForms[] = "acelnoszzACELNOSZZ";
const char* const iconvNames[5] = {nullptr, nullptr, "IBM852", "CP1250", "ISO-8859-2"};

std::optional<int> letterIndex(char32_t c) {
  for (int i = 0; i < 18; ++i)
    if (polishLetters[i] == c) return i;
  return std::nullopt;
}

// Converts one character through iconv; nothing when it has no counterpart.
std::optional<std::vector<unsigned char>> convertWithIconv(const char* to, const char* from,
                                                           std::vector<unsigned char> in) {
  iconv_t cd = iconv_open(to, from);
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << from << " -> " << to;
  std::vector<unsigned char> out(16);
  char* inPtr = reinterpret_cast<char*>(in.data());
  char* outPtr = reinterpret_cast<char*>(out.data());
  size_t inLeft = in.size(), outLeft = out.size();
  size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (result == static_cast<size_t>(-1) || inLeft != 0) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

// The Polish letter byte b stands for in code page `page`, if any.
std::optional<int> decodeLetter(int page, uint8_t b) {
  if (page == 1) {
    for (int i = 0; i < 9; ++i) {
      if (common::mazowia::lowerLetters[i] == b) return i;
      if (common::mazowia::upperLetters[i] == b) return i + 9;
    }
    return std::nullopt;
  }
  auto utf32 = convertWithIconv("UTF-32LE", iconvNames[page], {b});
  if (!utf32 || utf32->size() != 4) return std::nullopt;
  char32_t c = (*utf32)[0] | (*utf32)[1] << 8 | (*utf32)[2] << 16 | static_cast<char32_t>((*utf32)[3]) << 24;
  return letterIndex(c);
}

uint8_t encodeLetter(int page, int letter) {
  if (page == 0) return static_cast<uint8_t>(plainForms[letter]);
  if (page == 1) return letter < 9 ? common::mazowia::lowerLetters[letter] : common::mazowia::upperLetters[letter - 9];
  char32_t c = polishLetters[letter];
  auto bytes = convertWithIconv(iconvNames[page], "UTF-32LE",
                                {static_cast<unsigned char>(c), static_cast<unsigned char>(c >> 8), 0, 0});
  EXPECT_TRUE(bytes && bytes->size() == 1) << "page " << page << " letter " << letter;
  return bytes && !bytes->empty() ? (*bytes)[0] : 0;
}

TEST(TranslationTable, EveryByteOfEveryPagePairMatchesThePublishedCodePages) {
  for (int from = 1; from <= 4; ++from) {
    std::vector<std::optional<int>> letterOf(256);
    for (int b = 0; b < 256; ++b) letterOf[b] = decodeLetter(from, static_cast<uint8_t>(b));
    for (int to = 0; to <= 4; ++to) {
      TranslationTable table = buildTranslationTable(*inputPageLetters(from), *outputPageLetters(to));
      for (int b = 0; b < 256; ++b) {
        uint8_t expected = letterOf[b] ? encodeLetter(to, *letterOf[b]) : static_cast<uint8_t>(b);
        ASSERT_EQ(table[b], expected) << "page " << from << " -> " << to << ", byte " << b;
      }
    }
  }
}

TEST(TranslationTable, EachInputPageHoldsAll18LettersOnce) {
  for (int page = 1; page <= 4; ++page) {
    std::vector<bool> seen(256);
    for (uint8_t b : *inputPageLetters(page)) {
      EXPECT_FALSE(seen[b]) << "page " << page << " byte " << int(b);
      seen[b] = true;
    }
  }
}

TEST(TranslationTable, FirstOccurrenceWins) {
  // plainLetters holds z and Z twice; as a source its first z (z-acute) counts.
  TranslationTable table = buildTranslationTable(plainLetters, mazowiaLetters);
  EXPECT_EQ(table['z'], 0xA6);
  EXPECT_EQ(table['Z'], 0xA0);
}

TEST(TranslationTable, PageNumbersOutsideTheirRangesHaveNoTable) {
  EXPECT_EQ(inputPageLetters(0), nullptr);
  EXPECT_EQ(inputPageLetters(5), nullptr);
  EXPECT_EQ(inputPageLetters(-1), nullptr);
  EXPECT_EQ(outputPageLetters(0), &plainLetters);
  EXPECT_EQ(outputPageLetters(5), nullptr);
  EXPECT_EQ(outputPageLetters(-32768), nullptr);
}

// Every page pair's table (none to four changed bytes at one low nibble),
// and one that changes every byte (ASCII too, and sixteen at each low
// nibble, the most a nibble lookup must place).
std::vector<TranslationTable> tablesToTranslate() {
  std::vector<TranslationTable> tables;
  for (int from = 1; from <= 4; ++from)
    for (int to = 0; to <= 4; ++to)
      tables.push_back(buildTranslationTable(*inputPageLetters(from), *outputPageLetters(to)));
  TranslationTable reversed;
  for (int b = 0; b < 256; ++b) reversed[b] = static_cast<uint8_t>(255 - b);
  tables.push_back(reversed);
  return tables;
}

// Each way of translating a block, forced in turn, must agree with the table
// byte for byte, whatever the length and alignment of the block; every way
// must run on the machine that builds the releases.
TEST(TranslateBytes, EveryWayAgreesWithTheTableAtAnyLengthAndOffset) {
  std::vector<uint8_t> all;
  for (int round = 0; round < 5; ++round)
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<uint8_t>(b * 7 + round));
  // Blocks of plain ASCII, which a way may pass over, between the others.
  all.insert(all.begin() + 300, 100, 'a');
  const std::vector<TranslationTable> tables = tablesToTranslate();
  for (const BlockTranslator& translator : blockTranslators()) {
    if (!translator.available()) {
      std::cout << "[  SKIPPED ] " << translator.name << ": not on this processor\n";
      continue;
    }
    for (size_t t = 0; t < tables.size(); ++t)
      for (size_t offset : {0, 1, 31})
        for (size_t length : {0, 1, 31, 32, 33, 63, 64, 65, 1000, 1379 - 31}) {
          std::vector<uint8_t> bytes(all.begin() + offset, all.begin() + offset + length);
          translator.translate(tables[t], bytes.data(), bytes.size());
          for (size_t i = 0; i < length; ++i)
            ASSERT_EQ(bytes[i], tables[t][all[offset + i]])
                << translator.name << ", table " << t << ", offset " << offset << " length " << length << " at " << i;
        }
  }
}

// translateBytes runs the way it is told to, and only one that exists here.
TEST(TranslateBytes, UsesTheWayItIsTold) {
  TranslationTable table = buildTranslationTable(latin2Letters, cp1250Letters);
  for (const BlockTranslator& translator : blockTranslators()) {
    if (!translator.available()) continue;
    ASSERT_TRUE(useBlockTranslator(translator.name)) << translator.name;
    std::vector<uint8_t> bytes(100, 0xA5);
    translateBytes(table, bytes.data(), bytes.size());
    EXPECT_EQ(bytes, std::vector<uint8_t>(100, 0xB9)) << translator.name;
  }
  EXPECT_FALSE(useBlockTranslator("no such way"));
}

}  // namespace
}  // namespace kodmik
