// The fourteen registers the language names, and the move between two of them.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kc {

enum class RegisterWidth : uint8_t { Byte, Word };

struct Register {
  std::string_view name;
  RegisterWidth width;
  uint8_t number;  // the 8086 encoding's 3-bit register code (B0+r, ModRM)
};

// Byte registers in number order, then the word registers in number order.
inline constexpr std::array<Register, 14> registerVocabulary = {{
    {"AL", RegisterWidth::Byte, 0},
    {"CL", RegisterWidth::Byte, 1},
    {"DL", RegisterWidth::Byte, 2},
    {"BL", RegisterWidth::Byte, 3},
    {"AH", RegisterWidth::Byte, 4},
    {"CH", RegisterWidth::Byte, 5},
    {"DH", RegisterWidth::Byte, 6},
    {"BH", RegisterWidth::Byte, 7},
    {"AX", RegisterWidth::Word, 0},
    {"CX", RegisterWidth::Word, 1},
    {"DX", RegisterWidth::Word, 2},
    {"BX", RegisterWidth::Word, 3},
    {"SI", RegisterWidth::Word, 6},
    {"DI", RegisterWidth::Word, 7},
}};

// The register spelt exactly so (upper case, nothing after), or nullptr.
const Register* findRegister(std::string_view name);

// For a text that passed isRegisterName: true when its second letter makes it
// an 8-bit register (L or H), false for X and I.
bool namesByteRegister(std::string_view name);

// The move into the destination register from the register a source
// operand names: its first three characters must be exactly a register's
// two letters, of the same width. Nothing for any other operand, or when
// both are the same register.
//   8A modrm (bytes) | 8B modrm (words)
void emitRegisterMove(std::string_view destination, std::string_view sourceOperand);

// Finds a value in a table whose rows start with a register name; nullptr for
// a name that is no row (SX, AI, SL and the like pass isRegisterName).
template <typename Row, size_t N>
const Row* findRegisterRow(const std::array<Row, N>& table, std::string_view name) {
  for (const Row& row : table)
    if (row.name == name) return &row;
  return nullptr;
}

}  // namespace kc
