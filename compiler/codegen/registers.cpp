#include "compiler/codegen/registers.h"

#include "compiler/emit.h"

namespace kc {

namespace {

constexpr uint8_t same = 0;  // a register is never moved onto itself

// ModRM byte of "mov destination, source" (8A /r for bytes, 8B /r for words):
// rows are destinations, columns sources, both in the vocabulary's order.
constexpr uint8_t byteMoveOpcode = 0x8A;
// clang-format off
constexpr std::array<std::array<uint8_t, 8>, 8> byteMoves = {{
    //  AL    CL    DL    BL    AH    CH    DH    BH
    {same, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7},  // AL
    {0xC8, same, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF},  // CL
    {0xD0, 0xD1, same, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7},  // DL
    {0xD8, 0xD9, 0xDA, same, 0xDC, 0xDD, 0xDE, 0xDF},  // BL
    {0xE0, 0xE1, 0xE2, 0xE3, same, 0xE5, 0xE6, 0xE7},  // AH
    {0xE8, 0xE9, 0xEA, 0xEB, 0xEC, same, 0xEE, 0xEF},  // CH
    {0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, same, 0xF7},  // DH
    {0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, same},  // BH
}};
// clang-format on

constexpr uint8_t wordMoveOpcode = 0x8B;
// clang-format off
constexpr std::array<std::array<uint8_t, 6>, 6> wordMoves = {{
    //  AX    CX    DX    BX    SI    DI
    {same, 0xC1, 0xC2, 0xC3, 0xC6, 0xC7},  // AX
    {0xC8, same, 0xCA, 0xCB, 0xCE, 0xCF},  // CX
    {0xD0, 0xD1, same, 0xD3, 0xD6, 0xD7},  // DX
    {0xD8, 0xD9, 0xDA, same, 0xDE, 0xDF},  // BX
    {0xF0, 0xF1, 0xF2, 0xF3, same, 0xF7},  // SI
    {0xF8, 0xF9, 0xFA, 0xFB, 0xFE, same},  // DI
}};
// clang-format on

constexpr size_t firstWordRegister = 8;

// Each cell must be the register-direct ModRM C0 + 8 * destination + source.
template <size_t N>
constexpr bool movesMatchEncoding(const std::array<std::array<uint8_t, N>, N>& moves, size_t first) {
  for (size_t row = 0; row < N; ++row)
    for (size_t column = 0; column < N; ++column) {
      uint8_t expected =
          row == column ? same
                        : 0xC0 + 8 * registerVocabulary[first + row].number + registerVocabulary[first + column].number;
      if (moves[row][column] != expected) return false;
    }
  return true;
}
static_assert(movesMatchEncoding(byteMoves, 0));
static_assert(movesMatchEncoding(wordMoves, firstWordRegister));

// The encodings each column of the vocabulary must hold. The 8086 marks a
// word operation by the low bit of the opcode (w), gives the accumulator
// short forms without ModRM, and picks the operation of the 80/81 group and
// the FE/40 steps by the ModRM reg field (/0 add or inc, /1 dec, /5 sub, /7 cmp).
constexpr uint8_t w(const Register& r) { return r.bits == 16 ? 1 : 0; }
constexpr uint8_t registerDirect(uint8_t field, const Register& r) { return 0xC0 + 8 * field + r.number; }

constexpr CodeBytes expectedLoadImmediate(const Register& r) {
  return {static_cast<uint8_t>(0xB0 + 8 * w(r) + r.number)};
}

// mov r,[a]: A0/A1 for the accumulator, else 8A/8B with ModRM 06 + 8r (direct address).
constexpr CodeBytes expectedLoadMemory(const Register& r) {
  if (r.number == 0) return {static_cast<uint8_t>(0xA0 + w(r))};
  return {static_cast<uint8_t>(0x8A + w(r)), static_cast<uint8_t>(0x06 + 8 * r.number)};
}

// inc r (/0) or dec r (/1): FE /n for bytes, 40+r or 48+r for words; the
// language gives SI and DI no step by one.
constexpr CodeBytes expectedStepByOne(const Register& r, uint8_t field) {
  if (r.bits == 8) return {0xFE, registerDirect(field, r)};
  if (r.number >= 6) return {};
  return {static_cast<uint8_t>(0x40 + 8 * field + r.number)};
}

// add (/0), sub (/5) or cmp (/7) with an immediate: 04+8n or 05+8n for the
// accumulator, else 80/81 /n.
constexpr CodeBytes expectedWithImmediate(const Register& r, uint8_t field) {
  if (r.number == 0) return {static_cast<uint8_t>(8 * field + 4 + w(r))};
  return {static_cast<uint8_t>(0x80 + w(r)), registerDirect(field, r)};
}

constexpr bool rowMatchesEncoding(const Register& r) {
  return r.loadImmediate == expectedLoadImmediate(r) && r.loadMemory == expectedLoadMemory(r) &&
         r.increment == expectedStepByOne(r, 0) && r.decrement == expectedStepByOne(r, 1) &&
         r.addImmediate == expectedWithImmediate(r, 0) && r.subtractImmediate == expectedWithImmediate(r, 5) &&
         r.compareImmediate == expectedWithImmediate(r, 7);
}

constexpr bool vocabularyMatchesEncoding() {
  for (const Register& r : registerVocabulary)
    if (!rowMatchesEncoding(r)) return false;
  return true;
}
static_assert(vocabularyMatchesEncoding());

// The letters the language's register tests know.
static_assert(registerFirstLetters.isExactly("ABCDS"));
static_assert(registerSecondLetters.isExactly("LHXI"));
static_assert(wordRegisterSecondLetters.isExactly("XI"));

}  // namespace

void emitImmediate(const Register& r, uint16_t value) {
  if (r.bits == 8)
    emit({static_cast<uint8_t>(value)});
  else
    emitWord(value);
}

void emitRegisterMove(std::string_view destination, std::string_view sourceOperand) {
  const Register* to = findRegister(destination);
  const Register* from = findRegister(sourceOperand.substr(0, 3));
  if (to == nullptr || from == nullptr || to == from || to->bits != from->bits) return;
  size_t row = static_cast<size_t>(to - registerVocabulary.data());
  size_t column = static_cast<size_t>(from - registerVocabulary.data());
  if (to->bits == 8)
    emit({byteMoveOpcode, byteMoves[row][column]});
  else
    emit({wordMoveOpcode, wordMoves[row - firstWordRegister][column - firstWordRegister]});
}

}  // namespace kc
