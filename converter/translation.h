// The byte-for-byte translation applied to the whole file.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "converter/code_pages.h"

namespace kodmik {

using TranslationTable = std::array<uint8_t, 256>;

// Every byte maps to itself except the letters of `from`, which map to the
// letter at the same position in `to`; a byte listed twice in `from` takes
// its first position.
TranslationTable buildTranslationTable(const PageLetters& from, const PageLetters& to);

// Translates n bytes in place.
void translateBytes(const TranslationTable& table, uint8_t* bytes, size_t n);

}  // namespace kodmik
