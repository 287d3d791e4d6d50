#include "compiler/reader.h"

#include "compiler/compile_state.h"
#include "compiler/source_reader.h"

namespace kc {

namespace {
constexpr int carriageReturn = 0x0D;
}

bool sourceEnded() { return state().source->peek() < 0; }

bool atEndOfLine() {
  int c = state().source->peek();
  return c < 0 || c == carriageReturn;
}

uint8_t readChar() {
  CompileState& s = state();
  s.currentChar = s.source->next();
  return s.currentChar;
}

}  // namespace kc
