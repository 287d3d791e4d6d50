// The mouse driver's services (INT 33h): show and hide the cursor, read the
// buttons and the position.
#include "compiler/current_source.h"
#include "compiler/emit.h"
#include "compiler/handlers.h"

namespace kc {

namespace {

// mov ax,function; int 33h
void callMouse(uint8_t function) { emit({0xB8, function, 0x00, 0xCD, 0x33}); }

}  // namespace

// POKAZMYSZ  ->  B8 01 00 CD 33 (show the cursor)
void compilePokazMysz() { callMouse(1); }

// UKRYJMYSZ  ->  B8 02 00 CD 33 (hide the cursor)
void compileUkryjMysz() { callMouse(2); }

// STANPRZYCISKOW [!]  ->  B8 03 00 CD 33: BX buttons, CX x, DX y; with "!"
// also B7 08 8B C1 F6 F7 8B C8 8B C2 F6 F7 8B D0, which divides both by 8:
// CL column, DL row, CH and DH the remainders. Any other text is ignored.
void compileStanPrzyciskow() {
  callMouse(3);
  if (atEndOfLine()) return;
  if (readRestOfLine() == "!")
    emit({0xB7, 0x08, 0x8B, 0xC1, 0xF6, 0xF7, 0x8B, 0xC8, 0x8B, 0xC2, 0xF6, 0xF7, 0x8B, 0xD0});
}

}  // namespace kc
