// Code and data output shared by every statement handler.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

namespace kc {

// Writes one byte to the output (the sink discards it in the sizing pass);
// does not touch codeCounter.
void emitByte(uint8_t byte);

// The one emit path of handlers: writes the bytes and advances codeCounter by
// their count, so both passes count alike by construction.
void emit(std::initializer_list<uint8_t> bytes);
void emitWord(uint16_t value);  // low byte, high byte; codeCounter += 2

// Places bytes in the data area: counts them in the sizing pass, copies them
// at dataPointer in the emitting pass. Read dataPointer first for the address.
void emitData(const std::string& bytes);

// emitData, giving the run-time address the bytes start at.
uint16_t placeData(const std::string& bytes);

}  // namespace kc
