// CZYTAJ and KLAWISZ: a character or a line read through DOS.
#include <string>

#include "compiler/compile_state.h"
#include "compiler/current_source.h"
#include "compiler/emit.h"
#include "compiler/errors.h"
#include "compiler/handlers.h"
#include "compiler/services/dos_call.h"
#include "compiler/symbols.h"

namespace kc {

namespace {

// CZYTAJ $VAR  ->  8C C8 8E D8 BA h h B4 0A CD 21 B9 00 24 BB c c 8A 07 B4 00 43 03 D8 89 0F
// DOS function 0Ah fills the header below the text (h = text-2, c = text-1);
// the code then puts 00 "$" over the CR that ends the typed line.
void readLineInto(uint16_t text) {
  callDosOnData(dosReadLine, static_cast<uint16_t>(text - 2));
  emit({0xB9, 0x00, 0x24, 0xBB});
  emitWord(static_cast<uint16_t>(text - 1));
  emit({0x8A, 0x07, 0xB4, 0x00, 0x43, 0x03, 0xD8, 0x89, 0x0F});
}

}  // namespace

// CZYTAJ  ->  B4 01 CD 21
// CZYTAJ $VAR (the whole rest of the line)  ->  8C C8 8E D8 BA h h B4 0A CD 21
//   B9 00 24 BB c c 8A 07 B4 00 43 03 D8 89 0F (readLineInto)
void compileCzytaj() {
  if (atEndOfLine()) return callDos(dosReadKeyWithEcho);
  const std::string name = readRestOfLineUpperCase();
  uint16_t text = requireVariableAddress(name);
  if (state().emitting() && sigilOf(name) != '$') {
    // Only a string variable has the input buffer header.
    state().currentWord = name;
    raiseError(errBadVariableType);
  }
  readLineInto(text);
}

// KLAWISZ  ->  B4 07 CD 21 (the rest of the line is further statements)
void compileKlawisz() { callDos(dosReadKey); }

}  // namespace kc
