#include "kcdbg/program_table_of_map.h"

#include <algorithm>

#include "compiler/symbols.h"

namespace kcdbg {

namespace {

// The file's index in the table, added at its first statement.
uint16_t fileIndex(runner::debug::ProgramTable& table, const std::string& file) {
  auto at = std::find(table.files.begin(), table.files.end(), file);
  if (at == table.files.end()) at = table.files.insert(at, file);
  return static_cast<uint16_t>(at - table.files.begin());
}

}  // namespace

// Statements sorted by address, as the engine looks them up; the ones
// without code keep their order among those at the same address.
runner::debug::ProgramTable programTableOf(const kc::ProgramMap& map) {
  runner::debug::ProgramTable table;
  for (const kc::MapStatement& s : map.statements) {
    const uint16_t file = fileIndex(table, s.place.file);
    table.statements.push_back({file, static_cast<uint32_t>(s.place.line), s.codeBegin, s.codeEnd});
  }
  std::stable_sort(table.statements.begin(), table.statements.end(),
                   [](const auto& a, const auto& b) { return a.begin < b.begin; });
  for (const kc::MapSymbol& symbol : map.symbols)
    if (symbol.kind == kc::SymbolKind::Variable) table.variables.push_back({symbol.name, symbol.address, symbol.size});
  return table;
}

}  // namespace kcdbg
