// The four symbol tables: adding entries (with their duplicate and capacity
// tests) and finding the first entry of a name.
#pragma once
#include <cstdint>
#include <string>

#include "compiler/compile_state.h"

namespace kc {

enum class SymbolKind { Label, Variable, Constant, Procedure };

inline constexpr size_t longestSymbolName = 25;
inline constexpr size_t tableCapacity = 255;

// The first entry whose stored name equals text, or nullptr. A text longer
// than 25 characters never equals a stored name.
SymbolEntry* findSymbol(SymbolKind kind, const std::string& text);

// The entry number (from 1) of that first entry, 0 when there is none.
size_t findSymbolNumber(SymbolKind kind, const std::string& text);

// Duplicate test on currentWord (the table's error), capacity test, then a
// new entry named currentWord cut to 25 characters.
SymbolEntry& addSymbol(SymbolKind kind, uint16_t address);

// For declarations the sizing pass only counts: the capacity test of the
// entry the emitting pass will add for currentWord. A name already counted
// adds none there (its duplicate error comes in that pass).
void countSymbol(SymbolKind kind, SizingCount& counted);

}  // namespace kc
