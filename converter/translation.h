// The byte-for-byte translation applied to the whole file.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "converter/code_pages.h"

namespace kodmik {

using TranslationTable = std::array<uint8_t, 256>;

// Every byte maps to itself except the letters of `from`, which map to the
// letter at the same position in `to`; a byte listed twice in `from` takes
// its first position.
TranslationTable buildTranslationTable(const PageLetters& from, const PageLetters& to);

// Translates n bytes in place, the fastest way this processor has (or the
// one chosen with useBlockTranslator).
void translateBytes(const TranslationTable& table, uint8_t* bytes, size_t n);

// The ways of translating a block, fastest first, each with the test of the
// processor it needs.
struct BlockTranslator {
  const char* name;
  bool (*available)();
  void (*translate)(const TranslationTable& table, uint8_t* bytes, size_t n);
};
std::span<const BlockTranslator> blockTranslators();

// Makes translateBytes use the way of that name, so a benchmark can time each
// way as a whole run; false when there is none or the processor lacks it.
bool useBlockTranslator(std::string_view name);

}  // namespace kodmik
