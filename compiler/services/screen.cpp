#include "compiler/handlers.h"

namespace kc {
void compileCzysc() {}
void compilePozycja() {}
void compileTryb() {}
void compilePunkt() {}
void compilePiszZnak() {}
}  // namespace kc
