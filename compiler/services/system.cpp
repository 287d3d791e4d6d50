#include "compiler/handlers.h"

namespace kc {
void compilePrzerwanie() {}
void compileDoPortu() {}
void compileZPortu() {}
void compileCzekaj() {}
void compileLosowa8() {}
void compileLosowa16() {}
}  // namespace kc
