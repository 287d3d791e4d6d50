#include "compiler/codegen/registers.h"

#include "compiler/emit.h"

namespace kc {

namespace {

constexpr uint8_t same = 0;  // a register is never moved onto itself

// ModRM byte of "mov destination, source" (8A /r for bytes, 8B /r for words):
// rows are destinations, columns sources, both in the vocabulary's order.
constexpr uint8_t byteMoveOpcode = 0x8A;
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

constexpr uint8_t wordMoveOpcode = 0x8B;
constexpr std::array<std::array<uint8_t, 6>, 6> wordMoves = {{
    //  AX    CX    DX    BX    SI    DI
    {same, 0xC1, 0xC2, 0xC3, 0xC6, 0xC7},  // AX
    {0xC8, same, 0xCA, 0xCB, 0xCE, 0xCF},  // CX
    {0xD0, 0xD1, same, 0xD3, 0xD6, 0xD7},  // DX
    {0xD8, 0xD9, 0xDA, same, 0xDE, 0xDF},  // BX
    {0xF0, 0xF1, 0xF2, 0xF3, same, 0xF7},  // SI
    {0xF8, 0xF9, 0xFA, 0xFB, 0xFE, same},  // DI
}};

constexpr size_t firstWordRegister = 8;

// Each cell must be the register-direct ModRM C0 + 8 * destination + source.
template <size_t N>
constexpr bool movesMatchEncoding(const std::array<std::array<uint8_t, N>, N>& moves, size_t first) {
  for (size_t row = 0; row < N; ++row)
    for (size_t column = 0; column < N; ++column) {
      uint8_t expected = row == column ? same
                                       : 0xC0 + 8 * registerVocabulary[first + row].number +
                                             registerVocabulary[first + column].number;
      if (moves[row][column] != expected) return false;
    }
  return true;
}
static_assert(movesMatchEncoding(byteMoves, 0));
static_assert(movesMatchEncoding(wordMoves, firstWordRegister));

}  // namespace

const Register* findRegister(std::string_view name) {
  return findRegisterRow(registerVocabulary, name);
}

bool namesByteRegister(std::string_view name) {
  return name.size() >= 2 && name[1] != 'X' && name[1] != 'I';
}

void emitRegisterMove(std::string_view destination, std::string_view sourceOperand) {
  const Register* to = findRegister(destination);
  const Register* from = findRegister(sourceOperand.substr(0, 3));
  if (to == nullptr || from == nullptr || to == from || to->width != from->width) return;
  size_t row = static_cast<size_t>(to - registerVocabulary.data());
  size_t column = static_cast<size_t>(from - registerVocabulary.data());
  if (to->width == RegisterWidth::Byte)
    emit({byteMoveOpcode, byteMoves[row][column]});
  else
    emit({wordMoveOpcode, wordMoves[row - firstWordRegister][column - firstWordRegister]});
}

}  // namespace kc
