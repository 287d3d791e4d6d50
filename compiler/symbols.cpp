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

// The kind's value is the row number, unchecked, so a new SymbolKind needs its row at the same
// place.
const TableRow& rowOf(SymbolKind kind) { return tables[static_cast<size_t>(kind)]; }

static_assert(tableCapacity <= NameIndex::capacity);

// currentWord as a table stores it; the sizing pass warns when it is cut.
std::string storedName() {
  const std::string& word = state().currentWord;
  std::string name = word.substr(0, longestSymbolName);
  if (word.size() > longestSymbolName) warn(Warning::NameCut, statementPoint(), name);
  return name;
}

// The entry number (from 1) of the first entry whose stored name equals
// text, 0 when there is none.
size_t entryNumber(SymbolKind kind, const std::string& text) {
  if (text.size() > longestSymbolName) return 0;
  const std::optional<size_t> found = (state().*rowOf(kind).index).find(text);
  return found ? *found + 1 : 0;
}

// entryNumber, noted as the statement's use of the name when the emitting
// pass finds it: for a program map only, and out of line, so that kc's
// look-ups stay as they were.
[[gnu::cold, gnu::noinline]] size_t entryNumberNotingUse(SymbolKind kind, const std::string& text) {
  CompileState& s = state();
  const size_t number = entryNumber(kind, text);
  if (number != 0 && s.emitting()) s.nameUses->push_back(NameUse{kind, number - 1, statementPoint()});
  return number;
}

}  // namespace

size_t findSymbolNumber(SymbolKind kind, const std::string& text) {
  if (state().nameUses) [[unlikely]]
    return entryNumberNotingUse(kind, text);
  return entryNumber(kind, text);
}

const std::vector<SymbolEntry>& symbolTable(const CompileState& s, SymbolKind kind) { return s.*rowOf(kind).table; }

SymbolEntry* findSymbol(SymbolKind kind, const std::string& text) {
  size_t number = findSymbolNumber(kind, text);
  return number == 0 ? nullptr : &(state().*rowOf(kind).table)[number - 1];
}

void countSymbol(SymbolKind kind, SizingCount& counted) {
  const std::string& text = state().currentWord;
  // An overlong word counts at each meeting, as addSymbol would enter it: met twice, it adds 2 to
  // entries.
  if (text.size() <= longestSymbolName && counted.names.contains(text)) return;
  if (counted.entries >= tableCapacity) raiseError(rowOf(kind).fullError);
  ++counted.entries;
  counted.names.insert(storedName(), 0);
}

SymbolEntry& addSymbol(SymbolKind kind, uint16_t address) {
  CompileState& s = state();
  const TableRow& row = rowOf(kind);
  if (entryNumber(kind, s.currentWord) != 0) raiseError(row.duplicateError);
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
  // The sizing pass gets 0 without a lookup, so an unknown name raises its error only outside that
  // pass.
  if (state().sizing()) return 0;
  if (const SymbolEntry* variable = findSymbol(SymbolKind::Variable, name)) return variable->address;
  state().currentWord = name;
  raiseError(errNoVariable);
}

}  // namespace kc
