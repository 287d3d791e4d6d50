// Code and data output shared by every statement handler.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

namespace kc {

// The one way code is written: the bytes go to the output (which discards
// them in the sizing pass) and codeCounter advances by their count, so both
// passes count alike by construction.
void emit(std::span<const uint8_t> bytes);
inline void emit(std::initializer_list<uint8_t> bytes) { emit(std::span<const uint8_t>(bytes.begin(), bytes.size())); }
void emitWord(uint16_t value);  // low byte, high byte

// Places bytes in the data area: counts them in the sizing pass, copies them
// at dataPointer in the emitting pass. Read dataPointer first for the address.
void emitData(const std::string& bytes);

// emitData, giving the run-time address the bytes start at.
uint16_t placeData(const std::string& bytes);

}  // namespace kc
