// The current source of the pass, read one character at a time into
// currentChar by the dispatcher and by the handlers that read their own
// operands.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "compiler/compile_state.h"
#include "compiler/source_file.h"

namespace kc {

// The physical end or the first 1Ah has been reached.
inline bool sourceEnded() { return state().source->peek() < 0; }

// The next character is CR, or the source has ended.
inline bool atEndOfLine() { return state().source->atLineEnd(); }

// "#", "*" and "=" end a statement word where they stand: from one of them
// in currentChar the word reader reads no further word.
constexpr bool endsWordHere(uint8_t c) { return c == '#' || c == '*' || c == '='; }

// Reads the next character into currentChar (1Ah at the end). currentChar
// is more than the last character: the word and operand readers test it
// before reading on, so it also tells them where the last one stopped.
inline uint8_t readChar() {
  CompileState& s = state();
  s.currentChar = s.source->next();
  return s.currentChar;
}

// The rest of the source line, read to its end; the text is cut to
// longestText characters.
std::string readRestOfLine();
std::string readRestOfLineUpperCase();

// Makes file the current source, closing the one before; the file joins this
// pass's include chain. Error 23 when it is already in the chain.
void bindSource(std::unique_ptr<SourceFile> file);

}  // namespace kc
