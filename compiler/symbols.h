// The four symbol tables: adding entries (with their duplicate and capacity
// tests) and finding the first entry of a name.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "compiler/compile_state.h"

namespace kc {

enum class SymbolKind { Label, Variable, Constant, Procedure };

inline constexpr size_t longestSymbolName = 25;
inline constexpr size_t tableCapacity = 255;
// The jump over its body that PROCEDURA writes: a call enters past it.
inline constexpr uint16_t procedureJumpSize = 3;

// The table of that kind, entry i (from 1) its element i-1.
const std::vector<SymbolEntry>& symbolTable(const CompileState& s, SymbolKind kind);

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

// The type sigil of a variable or constant name: "%" word, "&" byte, "$" string.
inline char sigilOf(const std::string& name) { return name.empty() ? '\0' : name[0]; }
inline bool isWordOrByteName(const std::string& name) { return sigilOf(name) == '%' || sigilOf(name) == '&'; }

// The address of the declared variable of that (upper-cased) name; error 7
// naming it when there is none. Constants are not searched, since they cannot
// be written to. In the sizing pass no variable is declared yet: 0, no error.
uint16_t requireVariableAddress(const std::string& name);

}  // namespace kc
