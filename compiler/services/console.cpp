#include "compiler/handlers.h"

namespace kc {
void compilePisz() {}
void compilePiszl() {}
void compilePisz8() {}
}  // namespace kc
