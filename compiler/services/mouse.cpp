#include "compiler/handlers.h"

namespace kc {
void compilePokazMysz() {}
void compileUkryjMysz() {}
void compileStanPrzyciskow() {}
}  // namespace kc
