/*
 * Turns the text of a breakpoint condition into an operand, an operator and a 16-bit number, and
 * later tests them against the machine. Names are resolved once, while parsing, with registers
 * tried before the program's variables; the operand's value is read afresh at each test. A caller
 * must look at error before using the result, because a Condition from text that failed to parse
 * still answers holds().
 */
#include "runner/debug/condition.h"

#include <array>
#include <cctype>
#include <optional>
#include <string_view>

#include "runner/machine/memory_map.h"

namespace runner::debug {

namespace {

// The part's value is the register shifted right by shift, then masked.
struct RegisterName {
  std::string_view name;
  Reg reg;
  int shift;
  uint16_t mask;
};

// The names must be in capitals, since parse compares them with the capitalized input.
constexpr std::array<RegisterName, 16> registerNames{{
    {"AX", Reg::ax, 0, 0xFFFF},
    {"BX", Reg::bx, 0, 0xFFFF},
    {"CX", Reg::cx, 0, 0xFFFF},
    {"DX", Reg::dx, 0, 0xFFFF},
    {"SP", Reg::sp, 0, 0xFFFF},
    {"BP", Reg::bp, 0, 0xFFFF},
    {"SI", Reg::si, 0, 0xFFFF},
    {"DI", Reg::di, 0, 0xFFFF},
    {"AL", Reg::ax, 0, 0xFF},
    {"AH", Reg::ax, 8, 0xFF},
    {"BL", Reg::bx, 0, 0xFF},
    {"BH", Reg::bx, 8, 0xFF},
    {"CL", Reg::cx, 0, 0xFF},
    {"CH", Reg::cx, 8, 0xFF},
    {"DL", Reg::dx, 0, 0xFF},
    {"DH", Reg::dx, 8, 0xFF},
}};

struct OpText {
  std::string_view text;
  CompareOp op;
};

// The operators, the two-character ones first so that "<=" is not read as "<".
constexpr std::array<OpText, 6> opTexts{{
    {"<>", CompareOp::notEqual},
    {"<=", CompareOp::lessOrEqual},
    {">=", CompareOp::greaterOrEqual},
    {"=", CompareOp::equal},
    {"<", CompareOp::less},
    {">", CompareOp::greater},
}};

// Strips spaces only, not tabs. The result points into the caller's text and must not outlive it.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::string upper(std::string_view s) {
  std::string u(s);
  // The cast matters: toupper is undefined for a negative char.
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

// A decimal number (a minus wraps it to 16 bits) or $ and hexadecimal digits.
std::optional<uint16_t> parseNumber(std::string_view s) {
  // The minus comes before the $, so -$10 is accepted and gives FFF0h.
  const bool negative = !s.empty() && s.front() == '-';
  if (negative) s.remove_prefix(1);
  const bool hex = !s.empty() && s.front() == '$';
  if (hex) s.remove_prefix(1);
  // Five digits are enough for 65535 and keep n far from overflowing; FFFFFh still fits and is
  // refused by the range check below.
  if (s.empty() || s.size() > 5) return std::nullopt;
  uint32_t n = 0;
  for (char c : s) {
    const int digit = std::isdigit(static_cast<unsigned char>(c))           ? c - '0'
                      : hex && std::isxdigit(static_cast<unsigned char>(c)) ? std::toupper(c) - 'A' + 10
                                                                            : -1;
    if (digit < 0) return std::nullopt;
    n = n * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
  }
  if (n > 0xFFFF) return std::nullopt;
  // -1 becomes FFFFh, and -0 wraps back to 0.
  return static_cast<uint16_t>(negative ? 0x10000 - n : n);
}

}  // namespace

Condition Condition::parse(const std::string& text, const ProgramTable& table, std::string& error) {
  Condition c;
  // Set in advance for the early returns below, and cleared once the text has the right form.
  error = "a condition is NAME op number: " + text;
  const size_t at = text.find_first_of("<>=");
  if (at == std::string::npos) return c;
  // The search needs no bound: the character at at is <, > or =, and each of these has an entry of
  // its own.
  size_t which = 0;
  while (text.compare(at, opTexts[which].text.size(), opTexts[which].text) != 0) ++which;
  c.op_ = opTexts[which].op;
  const std::string_view name = trimmed(std::string_view(text).substr(0, at));
  const auto number = parseNumber(trimmed(std::string_view(text).substr(at + opTexts[which].text.size())));
  if (name.empty() || !number) return c;
  c.number_ = *number;
  error.clear();
  for (const RegisterName& r : registerNames) {
    // A register hides a variable of the same name.
    if (upper(name) != r.name) continue;
    c.operand_ = RegisterPart{r.reg, r.shift, r.mask};
    return c;
  }
  const Variable* v = table.variable(std::string(name));
  if (!v)
    error = "no variable or register " + std::string(name);
  else if (v->size != 1 && v->size != 2)
    error = std::string(name) + " is no byte or word variable";
  else
    c.operand_ = *v;
  return c;
}

// Any size but 1 is read as a word, so callers check for 1 or 2 bytes first.
uint16_t valueOf(const Cpu& cpu, const Variable& v) {
  const uint32_t at = linearOf(programSegment, v.address);
  return v.size == 1 ? cpu.peek(at) : cpu.peekWord(at);
}

uint16_t Condition::value(const Cpu& cpu) const {
  // For AH with AX = 1234h this gives 1234h >> 8 & FFh = 12h.
  if (const auto* r = std::get_if<RegisterPart>(&operand_)) return cpu.get(r->reg) >> r->shift & r->mask;
  return valueOf(cpu, std::get<Variable>(operand_));
}

bool Condition::holds(const Cpu& cpu) const {
  // Both sides are unsigned, so a number written as -1 compares as 65535.
  const uint16_t a = value(cpu);
  switch (op_) {
  case CompareOp::equal: return a == number_;
  case CompareOp::notEqual: return a != number_;
  case CompareOp::less: return a < number_;
  case CompareOp::greater: return a > number_;
  case CompareOp::lessOrEqual: return a <= number_;
  case CompareOp::greaterOrEqual: return a >= number_;
  }
  return false;
}

}  // namespace runner::debug
