// The text of one instruction, from the same table the decoder uses.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace runner::cpu {

struct Disassembly {
  uint8_t length = 0;  // bytes the instruction takes (at least 1)
  std::string text;    // lower case, Intel syntax, e.g. "mov ax,[bx+si+0x10]"
};

// bytes: at most 15 of them, starting at the instruction; ip: its offset,
// for the targets of jumps and calls.
Disassembly disassemble(const uint8_t* bytes, size_t available, uint16_t ip);
// Its length alone, as disassemble counts it, without making the text.
uint8_t instructionLength(const uint8_t* bytes, size_t available);

}  // namespace runner::cpu
