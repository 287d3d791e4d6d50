#include "compiler/handlers.h"

namespace kc {
void compileAssignment() {}
void emitRegisterMove(uint8_t, uint8_t) {}
}  // namespace kc
