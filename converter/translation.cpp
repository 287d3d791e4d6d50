#include "converter/translation.h"

#include <immintrin.h>

#include <cstring>

namespace kodmik {

namespace {

// 64 bytes looked up at once in the whole 256-byte table, held in four
// registers: one byte permute picks from the lower half, one from the upper,
// and each byte's top bit chooses between them. Four instructions per block,
// however many bytes the table changes.
__attribute__((target("avx512bw,avx512vbmi")))
void translateWithByteTable(const TranslationTable& table, uint8_t* bytes, size_t n) {
  const __m512i lower0 = _mm512_loadu_si512(table.data());
  const __m512i lower1 = _mm512_loadu_si512(table.data() + 64);
  const __m512i upper0 = _mm512_loadu_si512(table.data() + 128);
  const __m512i upper1 = _mm512_loadu_si512(table.data() + 192);
  size_t i = 0;
  for (; i + 64 <= n; i += 64) {
    __m512i block = _mm512_loadu_si512(bytes + i);
    __m512i fromLower = _mm512_permutex2var_epi8(lower0, block, lower1);
    __m512i fromUpper = _mm512_permutex2var_epi8(upper0, block, upper1);
    _mm512_storeu_si512(bytes + i, _mm512_mask_blend_epi8(_mm512_movepi8_mask(block), fromLower, fromUpper));
  }
  for (; i < n; ++i) bytes[i] = table[bytes[i]];
}

// 32 bytes handled at once; the compiler maps the operations onto SIMD
// instructions (AVX2 where the processor has it, else SSE2).
typedef uint8_t Bytes32 __attribute__((vector_size(32)));

// Without byte permutes: only a few bytes of a code page table differ from
// themselves, so comparing each block with those few beats a table lookup
// per byte several times over.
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

std::span<const BlockTranslator> blockTranslators() {
  static const BlockTranslator translators[] = {
      {"byte permutes", [] { return __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512bw"); },
       translateWithByteTable},
      {"compares", [] { return true; }, translateWithVectors},
  };
  return translators;
}

void translateBytes(const TranslationTable& table, uint8_t* bytes, size_t n) {
  static const auto translate = [] {
    for (const BlockTranslator& t : blockTranslators())
      if (t.available()) return t.translate;
    return translateWithVectors;
  }();
  translate(table, bytes, n);
}

}  // namespace kodmik
