#include "compiler/handlers.h"

namespace kc {
void compileLaduj() {}
void compileUstaw() {}
}  // namespace kc
