#include "compiler/handlers.h"

namespace kc {
void compileZwieksz() {}
void compileZmniejsz() {}
void compilePorownaj() {}
}  // namespace kc
