/*
 * Writes a span of code bytes through emit(), one by one in order.
 */
#include "compiler/codegen/code_bytes.h"

#include "compiler/emit.h"

namespace kc {

void emitBytes(std::span<const uint8_t> bytes) {
  for (uint8_t byte : bytes) emit({byte});
}

}  // namespace kc
