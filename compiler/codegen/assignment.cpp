// The assignment: a register loaded from a number, a register or a variable;
// a word or byte variable stored from the accumulator; a string copied.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "common/mazowia.h"
#include "common/numbers.h"
#include "compiler/codegen/registers.h"
#include "compiler/compile_state.h"
#include "compiler/emit.h"
#include "compiler/errors.h"
#include "compiler/handlers.h"
#include "compiler/params.h"
#include "compiler/reader.h"
#include "compiler/symbols.h"
#include "compiler/text_limits.h"

namespace kc {

namespace {

struct ImmediateLoad {
  std::string_view name;
  uint8_t opcode;  // mov register, immediate
};

constexpr std::array<ImmediateLoad, 14> immediateLoads = {{
    {"AL", 0xB0},
    {"CL", 0xB1},
    {"DL", 0xB2},
    {"BL", 0xB3},
    {"AH", 0xB4},
    {"CH", 0xB5},
    {"DH", 0xB6},
    {"BH", 0xB7},
    {"AX", 0xB8},
    {"CX", 0xB9},
    {"DX", 0xBA},
    {"BX", 0xBB},
    {"SI", 0xBE},
    {"DI", 0xBF},
}};

// REG=number  ->  B0+r ib | B8+r iw
void loadImmediate(std::string_view destination) {
  uint16_t value = state().wordValue;
  bool byteRegister = namesByteRegister(destination);
  if (byteRegister && value > 0xFF) raiseError(errNotByte);
  const ImmediateLoad* load = findRegisterRow(immediateLoads, destination);
  if (load == nullptr) return;
  emit({load->opcode});
  if (byteRegister)
    emit({static_cast<uint8_t>(value)});
  else
    emitWord(value);
}

// REG=%VAR | REG=&VAR  ->  A1 lo hi | A0 lo hi: always the accumulator, whatever REG
void loadAccumulator(const std::string& source) {
  uint16_t address = lookupDataAddress(source);
  if (state().emitting() && address == 0) {
    state().currentWord = source;
    raiseError(errNoVariable);
  }
  emit({static_cast<uint8_t>(source[0] == '%' ? 0xA1 : 0xA0)});
  emitWord(address);
}

// REG=source  ->  an immediate load, an accumulator load or a register move
void assignRegister(std::string_view destination) {
  if (readWordParam()) return loadImmediate(destination);
  const std::string source = state().numberText;
  if (isWordOrByteName(source)) return loadAccumulator(source);
  emitRegisterMove(destination, source);
}

// A register source of a word or byte variable goes through the accumulator.
bool namesSourceRegister(const std::string& upperSource) {
  if (upperSource.size() < 2 || upperSource == "AX") return false;
  char second = upperSource[1];
  return second == 'H' || second == 'I' || second == 'L' || second == 'X';
}

// %VAR=source | &VAR=source  ->  [B8 iw | B0 ib] A3 lo hi | A2 lo hi
void storeAccumulator(const std::string& destination, const std::string& upperSource) {
  bool word = destination[0] == '%';
  if (std::optional<int32_t> number = common::convertNumber(upperSource)) {
    uint16_t value = static_cast<uint16_t>(*number);
    if (word) {
      emit({0xB8});
      emitWord(value);
    } else {
      emit({0xB0, static_cast<uint8_t>(value)});
    }
  }
  // The store goes where every read of the name goes.
  emit({static_cast<uint8_t>(word ? 0xA3 : 0xA2)});
  emitWord(lookupDataAddress(destination));
}

// $VAR=$OTHER  ->  BE s s BF d d FC 80 3C 24 A4 75 F9 (copies up to and including "$")
void copyString(uint16_t source, uint16_t destination) {
  emit({0xBE});
  emitWord(source);
  emit({0xBF});
  emitWord(destination);
  emit({0xFC, 0x80, 0x3C, 0x24, 0xA4, 0x75, 0xF9});
}

// $VAR=text  ->  B9 n 00 BE p p BF d d FC F3 A4 90, the text with 00 "$" placed at p
void copyLiteral(const std::string& text, uint16_t destination) {
  const std::string literal = cutLiteral(text, stringTerminators);
  emit({0xB9});
  emitWord(static_cast<uint16_t>(literal.size()));
  emit({0xBE});
  emitWord(placeData(literal));
  emit({0xBF});
  emitWord(destination);
  emit({0xFC, 0xF3, 0xA4, 0x90});
}

// VAR=source: the source is the whole rest of the line, commas included.
void assignVariable(const std::string& destination) {
  const std::string text = readRestOfLine();
  const std::string upperSource = common::polishUpCase(text);
  if (isWordOrByteName(destination) && namesSourceRegister(upperSource))
    emitRegisterMove(destination[0] == '%' ? "AX" : "AL", upperSource);
  uint16_t target = requireVariableAddress(destination);
  if (isWordOrByteName(destination)) return storeAccumulator(destination, upperSource);
  if (sigilOf(destination) != '$') return;
  if (uint16_t source = lookupDataAddress(upperSource)) return copyString(source, target);
  copyLiteral(text, target);
}

}  // namespace

// REG=n | REG=REG | REG=%VAR | %VAR=src | &VAR=src | $VAR=src  ->  B0+r ib, B8+r iw |
//   8A/8B modrm | A1/A0 a a | [load] A3 a a | [load] A2 a a | 13-byte copy
void compileAssignment() {
  const std::string destination = state().currentWord;
  if (isRegisterName(destination))
    assignRegister(std::string_view(destination).substr(0, 2));
  else
    assignVariable(destination);
}

}  // namespace kc
