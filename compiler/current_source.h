// Character reading on the current source, shared by the dispatcher and the
// handlers that read their own operands.
#pragma once
#include <cstdint>
#include <string>

#include "compiler/compile_state.h"
#include "compiler/source_reader.h"

namespace kc {

// The physical end or the first 1Ah has been reached.
inline bool sourceEnded() { return state().source->peek() < 0; }

// The next character is CR, or the source has ended.
inline bool atEndOfLine() {
  int c = state().source->peek();
  return c < 0 || c == '\r';
}

// Reads the next character into currentChar (1Ah at the end).
inline uint8_t readChar() {
  CompileState& s = state();
  s.currentChar = s.source->next();
  return s.currentChar;
}

// The rest of the source line, read to its end; the text is cut to
// longestText characters.
std::string readRestOfLine();
std::string readRestOfLineUpperCase();

// Reads the source to its end, dispatching every statement; the outermost
// run also does the end-of-pass work.
void compileStatements();

}  // namespace kc
