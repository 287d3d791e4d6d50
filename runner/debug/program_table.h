// What the engine knows of a program's source: its statements with the
// code each compiled to, and its variables. Addresses are offsets in the
// program's segment, as IP holds them.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace runner::debug {

struct Statement {
  uint16_t file = 0;            // index into ProgramTable::files
  uint32_t line = 0;            // from 1
  uint16_t begin = 0, end = 0;  // [begin, end); begin == end: no code
};

struct Variable {
  std::string name;  // as the source writes it, "%N"
  uint16_t address = 0;
  uint16_t size = 0;
};

struct ProgramTable {
  std::vector<std::string> files;     // the main source first
  std::vector<Statement> statements;  // sorted by address
  std::vector<Variable> variables;

  // The statement with code whose range holds ip, if any.
  const Statement* statementAt(uint16_t ip) const;
  // True when ip is the first byte of a statement's code.
  bool startsStatement(uint16_t ip) const;
  // The first statement with code on the line.
  const Statement* firstOnLine(uint16_t file, uint32_t line) const;
  const Variable* variable(const std::string& name) const;
};

}  // namespace runner::debug
