#include "compiler/handlers.h"

namespace kc {
void compileCzytaj() {}
void compileKlawisz() {}
}  // namespace kc
