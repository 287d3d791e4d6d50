#include "converter/translation.h"

#include <immintrin.h>

#include <algorithm>
#include <cstring>

namespace kodmik {

namespace {

// 64 bytes looked up at once in the whole 256-byte table, held in four
// registers: one byte permute picks from the lower half, one from the upper,
// and each byte's top bit chooses between them. Four instructions per block,
// however many bytes the table changes.
__attribute__((target("avx512bw,avx512vbmi"))) void translateWithByteTable(const TranslationTable& table,
                                                                           uint8_t* bytes, size_t n) {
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

// The changed bytes of a table in layers of at most one per low nibble, so
// that a 16-byte shuffle indexed by each byte's low four bits finds the one
// changed byte of a layer it could be, and what to XOR into it.
struct NibbleLayers {
  int count = 0;
  uint8_t keys[16][16] = {};   // [layer][low nibble]: a changed byte
  uint8_t flips[16][16] = {};  // XORed into a byte equal to its key (an empty place: 0, no change)
  bool onlyHighBytes = true;   // bytes below 80h stay as they are
};

NibbleLayers layersOf(const TranslationTable& table) {
  NibbleLayers layers;
  int used[16] = {};  // layers filled so far at each low nibble
  for (int b = 0; b < 256; ++b) {
    if (table[b] == b) continue;
    int layer = used[b & 15]++;
    layers.keys[layer][b & 15] = static_cast<uint8_t>(b);
    layers.flips[layer][b & 15] = static_cast<uint8_t>(b ^ table[b]);
    layers.count = std::max(layers.count, layer + 1);
    if (b < 0x80) layers.onlyHighBytes = false;
  }
  return layers;
}

// Two shuffles, a compare and two logic steps per layer for 32 bytes; for a
// fixed count of layers the compiler unrolls the loop and holds the layers
// in registers.
template <int fixedCount>  // 0: as many as the table needs
struct LayeredLookup {
  int count;
  __m256i keys[16], flips[16];

  __attribute__((target("avx2"))) explicit LayeredLookup(const NibbleLayers& layers)
      : count(fixedCount ? fixedCount : layers.count) {
    for (int l = 0; l < count; ++l) {
      keys[l] = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(layers.keys[l])));
      flips[l] = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(layers.flips[l])));
    }
  }

  __attribute__((target("avx2"))) __m256i operator()(__m256i block) const {
    __m256i slot = _mm256_and_si256(block, _mm256_set1_epi8(0x0F));
    __m256i flip = _mm256_setzero_si256();
    for (int l = 0; l < count; ++l) {
      __m256i hit = _mm256_cmpeq_epi8(_mm256_shuffle_epi8(keys[l], slot), block);
      flip = _mm256_or_si256(flip, _mm256_and_si256(hit, _mm256_shuffle_epi8(flips[l], slot)));
    }
    return _mm256_xor_si256(block, flip);
  }
};

// 64 bytes at a time; a block without a byte of 80h or more is left alone
// when only such bytes change, which is most blocks of a text in plain ASCII.
template <int fixedCount>
__attribute__((target("avx2"))) void translateLayered(const NibbleLayers& layers, const TranslationTable& table,
                                                      uint8_t* bytes, size_t n) {
  const LayeredLookup<fixedCount> lookup(layers);
  size_t i = 0;
  for (; i + 64 <= n; i += 64) {
    __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i));
    __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i + 32));
    if (layers.onlyHighBytes && _mm256_movemask_epi8(_mm256_or_si256(low, high)) == 0) continue;
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(bytes + i), lookup(low));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(bytes + i + 32), lookup(high));
  }
  for (; i < n; ++i) bytes[i] = table[bytes[i]];
}

void translateWithNibbleLayers(const TranslationTable& table, uint8_t* bytes, size_t n) {
  const NibbleLayers layers = layersOf(table);
  // The code pages' tables need two to four layers (none for equal pages).
  switch (layers.count) {
  case 0: return;
  case 2: return translateLayered<2>(layers, table, bytes, n);
  case 3: return translateLayered<3>(layers, table, bytes, n);
  case 4: return translateLayered<4>(layers, table, bytes, n);
  default: return translateLayered<0>(layers, table, bytes, n);
  }
}

// 16 bytes handled at once, what every x86-64 processor has (SSE2).
typedef uint8_t Bytes16 __attribute__((vector_size(16)));

// Without AVX2: only a few bytes of a code page table differ from
// themselves, so comparing each block with those few beats a table lookup
// per byte several times over.
void translateWithCompares(const TranslationTable& table, uint8_t* bytes, size_t n) {
  Bytes16 changed[256];
  Bytes16 flipBits[256];  // XORed into a changed byte to give its translation
  size_t changedCount = 0;
  for (int b = 0; b < 256; ++b) {
    if (table[b] == b) continue;
    std::memset(&changed[changedCount], b, sizeof(Bytes16));
    std::memset(&flipBits[changedCount], b ^ table[b], sizeof(Bytes16));
    ++changedCount;
  }
  size_t i = 0;
  for (; i + sizeof(Bytes16) <= n; i += sizeof(Bytes16)) {
    Bytes16 block;
    std::memcpy(&block, bytes + i, sizeof block);
    Bytes16 flip = {};
    for (size_t c = 0; c < changedCount; ++c) flip |= reinterpret_cast<Bytes16>(block == changed[c]) & flipBits[c];
    block ^= flip;
    std::memcpy(bytes + i, &block, sizeof block);
  }
  for (; i < n; ++i) bytes[i] = table[bytes[i]];
}

using TranslateBlock = void (*)(const TranslationTable& table, uint8_t* bytes, size_t n);

TranslateBlock chosen = nullptr;  // set on first use, or by useBlockTranslator

TranslateBlock fastestAvailable() {
  for (const BlockTranslator& t : blockTranslators())
    if (t.available()) return t.translate;
  return translateWithCompares;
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
  // clang-format off
  static const BlockTranslator translators[] = {
      {"permutes", [] { return __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512bw"); },
                   translateWithByteTable},
      {"nibbles",  [] { return __builtin_cpu_supports("avx2") != 0; }, translateWithNibbleLayers},
      {"compares", [] { return true; },                                translateWithCompares},
  };
  // clang-format on
  return translators;
}

bool useBlockTranslator(std::string_view name) {
  for (const BlockTranslator& t : blockTranslators())
    if (t.name == name && t.available()) {
      chosen = t.translate;
      return true;
    }
  return false;
}

void translateBytes(const TranslationTable& table, uint8_t* bytes, size_t n) {
  if (!chosen) chosen = fastestAvailable();
  chosen(table, bytes, n);
}

}  // namespace kodmik
