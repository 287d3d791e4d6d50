#include "compiler/symbols.h"

#include <array>

#include "compiler/diagnostics.h"
#include "compiler/errors.h"

namespace kc {

namespace {

struct TableRow {
  std::vector<SymbolEntry> CompileState::*table;
  SymbolIndex CompileState::*index;
  ErrorCode duplicateError;
  ErrorCode fullError;
};

// In the order of SymbolKind.
constexpr std::array<TableRow, 4> tables = {{
    // clang-format off
    {&CompileState::labelTable,     &CompileState::labelIndex,     errLabelExists,     errTooManyLabels},
    {&CompileState::variableTable,  &CompileState::variableIndex,  errVariableExists,  errTooManyVariables},
    {&CompileState::constantTable,  &CompileState::constantIndex,  errConstantExists,  errTooManyConstants},
    {&CompileState::procedureTable, &CompileState::procedureIndex, errProcedureExists, errTooManyProcedures},
    // clang-format on
}};

const TableRow& rowOf(SymbolKind kind) { return tables[static_cast<size_t>(kind)]; }

static_assert(tableCapacity <= NameIndex::capacity);

// currentWord as a table stores it; the sizing pass warns when it is cut.
std::string storedName() {
  const std::string& word = state().currentWord;
  std::string name = word.substr(0, longestSymbolName);
  if (word.size() > longestSymbolName) warn(Warning::NameCut, statementPoint(), name);
  return name;
}

// For a program map: the emitting pass's statement uses the entry. Out of
// line, so that kc's look-ups stay as small as they were.
[[gnu::cold, gnu::noinline]] void noteUse(SymbolKind kind, size_t entry) {
  CompileState& s = state();
  if (s.emitting()) s.nameUses->push_back(NameUse{kind, entry, statementPoint()});
}

}  // namespace

size_t findSymbolNumber(SymbolKind kind, const std::string& text) {
  if (text.size() > longestSymbolName) return 0;
  CompileState& s = state();
  const std::optional<size_t> found = (s.*rowOf(kind).index).find(text);
  if (!found) return 0;
  if (s.nameUses) [[unlikely]]
    noteUse(kind, *found);
  return *found + 1;
}

SymbolEntry* findSymbol(SymbolKind kind, const std::string& text) {
  size_t number = findSymbolNumber(kind, text);
  return number == 0 ? nullptr : &(state().*rowOf(kind).table)[number - 1];
}

void countSymbol(SymbolKind kind, SizingCount& counted) {
  const std::string& text = state().currentWord;
  if (text.size() <= longestSymbolName && counted.names.contains(text)) return;
  if (counted.entries >= tableCapacity) raiseError(rowOf(kind).fullError);
  ++counted.entries;
  counted.names.insert(storedName(), 0);
}

SymbolEntry& addSymbol(SymbolKind kind, uint16_t address) {
  CompileState& s = state();
  const TableRow& row = rowOf(kind);
  if (findSymbolNumber(kind, s.currentWord) != 0) raiseError(row.duplicateError);
  std::vector<SymbolEntry>& table = s.*row.table;
  if (table.size() >= tableCapacity) raiseError(row.fullError);
  // Room for a full table at once: growing it step by step copies every
  // entry again and touches twice the memory.
  if (table.empty()) table.reserve(tableCapacity);
  std::string name = storedName();
  (s.*row.index).insert(name, table.size());
  table.push_back(SymbolEntry{name, address, 0, statementPoint()});
  return table.back();
}

uint16_t requireVariableAddress(const std::string& name) {
  if (state().sizing()) return 0;
  if (const SymbolEntry* variable = findSymbol(SymbolKind::Variable, name)) return variable->address;
  state().currentWord = name;
  raiseError(errNoVariable);
}

}  // namespace kc
