#include "runner/debug/program_table.h"

#include <algorithm>

#include "common/mazowia.h"

namespace runner::debug {

namespace {

bool hasCode(const Statement& s) { return s.begin < s.end; }

// As the compiler finds names: ASCII and Mazowia letters in either case.
bool sameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return common::polishUpCase(static_cast<uint8_t>(x)) == common::polishUpCase(static_cast<uint8_t>(y));
         });
}

}  // namespace

const Statement* ProgramTable::statementAt(uint16_t ip) const {
  // The last statement beginning at or before ip; statements without code
  // share their address with the next one, so look past them.
  auto after = std::upper_bound(statements.begin(), statements.end(), ip,
                                [](uint16_t at, const Statement& s) { return at < s.begin; });
  while (after != statements.begin()) {
    --after;
    if (hasCode(*after)) return ip < after->end ? &*after : nullptr;
  }
  return nullptr;
}

bool ProgramTable::startsStatement(uint16_t ip) const {
  const Statement* s = statementAt(ip);
  return s && s->begin == ip;
}

const Statement* ProgramTable::firstOnLine(uint16_t file, uint32_t line) const {
  for (const Statement& s : statements)
    if (s.file == file && s.line == line && hasCode(s)) return &s;
  return nullptr;
}

const Variable* ProgramTable::variable(const std::string& name) const {
  for (const Variable& v : variables)
    if (sameName(v.name, name)) return &v;
  return nullptr;
}

}  // namespace runner::debug
