// Character reading on the current source, shared by the dispatcher and the
// handlers that read their own operands.
#pragma once
#include <cstdint>

namespace kc {

bool sourceEnded();   // the physical end or the first 1Ah has been reached
bool atEndOfLine();   // the next character is CR, or the source has ended
uint8_t readChar();   // reads the next character into currentChar (1Ah at the end)

// Reads the source to its end, dispatching every statement; the outermost
// run also does the end-of-pass work.
void compileStatements();

}  // namespace kc
