// Code and data output shared by every statement handler.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

#include "compiler/code_sink.h"
#include "compiler/compile_state.h"

namespace kc {

// The one way code is written: the bytes go to the output (memory in the
// sizing pass, the .COM in the emitting pass) and codeCounter advances by
// their count, so both passes count alike by construction. Inline, as every
// statement comes here.
inline void emit(std::span<const uint8_t> bytes) {
  CompileState& s = state();
  s.output->write(bytes);
  s.codeCounter = static_cast<uint16_t>(s.codeCounter + bytes.size());
}
inline void emit(std::initializer_list<uint8_t> bytes) { emit(std::span<const uint8_t>(bytes.begin(), bytes.size())); }
inline void emitWord(uint16_t value) {
  emit({static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)});
}  // low byte, high byte

// Places bytes in the data area: counts them in the sizing pass, copies them
// at dataPointer in the emitting pass. Read dataPointer first for the address.
void emitData(const std::string& bytes);

// emitData, giving the run-time address the bytes start at.
uint16_t placeData(const std::string& bytes);

}  // namespace kc
