#include "converter/translation.h"

#include <cstring>

namespace kodmik {

namespace {

// 32 bytes handled at once; the compiler maps the operations onto SIMD
// instructions (AVX2 where the processor has it, else SSE2).
typedef uint8_t Bytes32 __attribute__((vector_size(32)));

// Only a few bytes of a code page table differ from themselves, so comparing
// each block with those few beats a table lookup per byte several times over.
__attribute__((target_clones("avx2", "default")))
void translateWithVectors(const TranslationTable& table, uint8_t* bytes, size_t n) {
  Bytes32 changed[256];
  Bytes32 flipBits[256];  // XORed into a changed byte to give its translation
  size_t changedCount = 0;
  for (int b = 0; b < 256; ++b) {
    if (table[b] == b) continue;
    std::memset(&changed[changedCount], b, sizeof(Bytes32));
    std::memset(&flipBits[changedCount], b ^ table[b], sizeof(Bytes32));
    ++changedCount;
  }
  size_t i = 0;
  for (; i + sizeof(Bytes32) <= n; i += sizeof(Bytes32)) {
    Bytes32 block;
    std::memcpy(&block, bytes + i, sizeof block);
    Bytes32 flip = {};
    for (size_t c = 0; c < changedCount; ++c) flip |= reinterpret_cast<Bytes32>(block == changed[c]) & flipBits[c];
    block ^= flip;
    std::memcpy(bytes + i, &block, sizeof block);
  }
  for (; i < n; ++i) bytes[i] = table[bytes[i]];
}

}  // namespace

TranslationTable buildTranslationTable(const PageLetters& from, const PageLetters& to) {
  TranslationTable table;
  for (int b = 0; b < 256; ++b) table[b] = static_cast<uint8_t>(b);
  // Walk backwards so that the earliest occurrence is written last and wins.
  for (size_t i = from.size(); i-- > 0;) table[from[i]] = to[i];
  return table;
}

void translateBytes(const TranslationTable& table, uint8_t* bytes, size_t n) {
  translateWithVectors(table, bytes, n);
}

}  // namespace kodmik
