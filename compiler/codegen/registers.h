// The fourteen registers the language names: one row per register with the
// bytes of every instruction a statement writes on it, and the move between
// two of them. registers.cpp checks each column against the 8086 encoding.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "compiler/codegen/code_bytes.h"

namespace kc {

struct Register {
  std::string_view name;
  uint8_t bits;                 // 8 or 16
  uint8_t number;               // the 8086 encoding's 3-bit register code (B0+r, ModRM)
  CodeBytes loadImmediate;      // mov r,imm     the immediate follows (emitImmediate)
  CodeBytes loadMemory;         // mov r,[a]     the address follows
  CodeBytes increment;          // inc r         none for SI and DI: the language has no such form
  CodeBytes decrement;          // dec r         none for SI and DI
  CodeBytes addImmediate;       // add r,imm     the immediate follows
  CodeBytes subtractImmediate;  // sub r,imm     the immediate follows
  CodeBytes compareImmediate;   // cmp r,imm     the immediate follows
};

// Byte registers in number order, then the word registers in number order.
// The accumulator (AL, AX) has the short forms the 8086 gives it.
// clang-format off
inline constexpr std::array<Register, 14> registerVocabulary = {{
    //   bits  r  mov r,imm mov r,[a]     inc r         dec r         add r,imm     sub r,imm     cmp r,imm
    {"AL",  8, 0, {0xB0},   {0xA0},       {0xFE, 0xC0}, {0xFE, 0xC8}, {0x04},       {0x2C},       {0x3C}      },
    {"CL",  8, 1, {0xB1},   {0x8A, 0x0E}, {0xFE, 0xC1}, {0xFE, 0xC9}, {0x80, 0xC1}, {0x80, 0xE9}, {0x80, 0xF9}},
    {"DL",  8, 2, {0xB2},   {0x8A, 0x16}, {0xFE, 0xC2}, {0xFE, 0xCA}, {0x80, 0xC2}, {0x80, 0xEA}, {0x80, 0xFA}},
    {"BL",  8, 3, {0xB3},   {0x8A, 0x1E}, {0xFE, 0xC3}, {0xFE, 0xCB}, {0x80, 0xC3}, {0x80, 0xEB}, {0x80, 0xFB}},
    {"AH",  8, 4, {0xB4},   {0x8A, 0x26}, {0xFE, 0xC4}, {0xFE, 0xCC}, {0x80, 0xC4}, {0x80, 0xEC}, {0x80, 0xFC}},
    {"CH",  8, 5, {0xB5},   {0x8A, 0x2E}, {0xFE, 0xC5}, {0xFE, 0xCD}, {0x80, 0xC5}, {0x80, 0xED}, {0x80, 0xFD}},
    {"DH",  8, 6, {0xB6},   {0x8A, 0x36}, {0xFE, 0xC6}, {0xFE, 0xCE}, {0x80, 0xC6}, {0x80, 0xEE}, {0x80, 0xFE}},
    {"BH",  8, 7, {0xB7},   {0x8A, 0x3E}, {0xFE, 0xC7}, {0xFE, 0xCF}, {0x80, 0xC7}, {0x80, 0xEF}, {0x80, 0xFF}},
    {"AX", 16, 0, {0xB8},   {0xA1},       {0x40},       {0x48},       {0x05},       {0x2D},       {0x3D}      },
    {"CX", 16, 1, {0xB9},   {0x8B, 0x0E}, {0x41},       {0x49},       {0x81, 0xC1}, {0x81, 0xE9}, {0x81, 0xF9}},
    {"DX", 16, 2, {0xBA},   {0x8B, 0x16}, {0x42},       {0x4A},       {0x81, 0xC2}, {0x81, 0xEA}, {0x81, 0xFA}},
    {"BX", 16, 3, {0xBB},   {0x8B, 0x1E}, {0x43},       {0x4B},       {0x81, 0xC3}, {0x81, 0xEB}, {0x81, 0xFB}},
    {"SI", 16, 6, {0xBE},   {0x8B, 0x36}, {},           {},           {0x81, 0xC6}, {0x81, 0xEE}, {0x81, 0xFE}},
    {"DI", 16, 7, {0xBF},   {0x8B, 0x3E}, {},           {},           {0x81, 0xC7}, {0x81, 0xEF}, {0x81, 0xFF}},
}};
// clang-format on

// The register spelt exactly so (upper case, nothing after), or nullptr: a
// name that passes the loose register test may still be none (SX, AI, SL).
constexpr const Register* findRegister(std::string_view name) {
  for (const Register& r : registerVocabulary)
    if (r.name == name) return &r;
  return nullptr;
}

// The row of a name that certainly is a register, for tables of fixed targets.
consteval const Register& registerNamed(std::string_view name) { return *findRegister(name); }

// The letters that stand at one place of the register names (of the
// registers of that many bits, or of all), for the language's register tests.
class RegisterLetters {
public:
  constexpr RegisterLetters(size_t place, uint8_t bits = 0) {
    for (const Register& r : registerVocabulary)
      if (bits == 0 || r.bits == bits) letters_[static_cast<uint8_t>(r.name[place])] = true;
  }
  constexpr bool contains(char c) const { return letters_[static_cast<uint8_t>(c)]; }
  // True when the set is exactly these letters.
  constexpr bool isExactly(std::string_view expected) const {
    size_t count = 0;
    for (bool present : letters_) count += present;
    for (char c : expected)
      if (!contains(c)) return false;
    return count == expected.size();
  }

private:
  std::array<bool, 256> letters_{};
};

inline constexpr RegisterLetters registerFirstLetters{0};
inline constexpr RegisterLetters registerSecondLetters{1};
inline constexpr RegisterLetters wordRegisterSecondLetters{1, 16};

// The byte-register test, for a text that passed isRegisterName: its second
// letter is none of a word register's (X, I), so SL counts as a byte register.
constexpr bool namesByteRegister(std::string_view name) {
  return name.size() >= 2 && !wordRegisterSecondLetters.contains(name[1]);
}

// The immediate after an instruction on r: one byte, or a word low byte first.
void emitImmediate(const Register& r, uint16_t value);

// The move into the destination register from the register a source
// operand names: its first three characters must be exactly a register's
// two letters, of the same width. Nothing for any other operand, or when
// both are the same register.
//   8A modrm (bytes) | 8B modrm (words)
void emitRegisterMove(std::string_view destination, std::string_view sourceOperand);

}  // namespace kc
