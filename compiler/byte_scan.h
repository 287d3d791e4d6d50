// Scans of the reading buffer 16 bytes a step (SSE2, which every x86-64
// processor has): the loops take no branch for each byte that the processor
// cannot foresee. They rely on the CR that stands after the buffered text,
// and on the readable bytes after it (compiler/source_file.h).
#pragma once
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kc {

// The first byte from `from` on that is one of stops (CR among them, which
// ends the scan) or a UTF-8 lead byte of a Polish letter, C3 to C5.
template <char... stops>
const char* findStopOrLead(const char* from) {
#if defined(__SSE2__)
  for (;; from += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    // C3..C5: less than 3 above C3, unsigned.
    const __m128i aboveLead = _mm_sub_epi8(bytes, _mm_set1_epi8(static_cast<char>(0xC3)));
    __m128i found = _mm_cmpeq_epi8(_mm_min_epu8(aboveLead, _mm_set1_epi8(2)), aboveLead);
    ((found = _mm_or_si128(found, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(stops)))), ...);
    if (const int mask = _mm_movemask_epi8(found)) return from + __builtin_ctz(static_cast<unsigned>(mask));
  }
#else
  for (;; ++from) {
    const auto c = static_cast<uint8_t>(*from);
    if (((*from == stops) || ...) || (c >= 0xC3 && c <= 0xC5)) return from;
  }
#endif
}

// The first byte that ends a statement word: a blank, "=", "#", "*", CR or
// a UTF-8 lead byte (the word reader's StopSet).
inline const char* findWordEnd(const char* from) { return findStopOrLead<' ', '\t', '=', '#', '*', '\r'>(from); }

// For the 64 bytes from `from` on, a bit each (bit i for byte i): set for
// the bytes that are one of bytes.
template <char... bytes>
uint64_t bytesMask(const char* from) {
  uint64_t mask = 0;
#if defined(__SSE2__)
  for (int part = 0; part < 4; ++part) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16 * part));
    __m128i found = _mm_setzero_si128();
    ((found = _mm_or_si128(found, _mm_cmpeq_epi8(chunk, _mm_set1_epi8(bytes)))), ...);
    mask |= uint64_t{static_cast<unsigned>(_mm_movemask_epi8(found))} << (16 * part);
  }
#else
  for (int i = 0; i < 64; ++i) mask |= uint64_t{((from[i] == bytes) || ...)} << i;
#endif
  return mask;
}

// The same for the decimal digits.
inline uint64_t digitsMask(const char* from) {
  uint64_t mask = 0;
#if defined(__SSE2__)
  for (int part = 0; part < 4; ++part) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16 * part));
    // "0".."9": at most 9 above "0", unsigned.
    const __m128i aboveZero = _mm_sub_epi8(chunk, _mm_set1_epi8('0'));
    const __m128i digits = _mm_cmpeq_epi8(_mm_min_epu8(aboveZero, _mm_set1_epi8(9)), aboveZero);
    mask |= uint64_t{static_cast<unsigned>(_mm_movemask_epi8(digits))} << (16 * part);
  }
#else
  for (int i = 0; i < 64; ++i) mask |= uint64_t{from[i] >= '0' && from[i] <= '9'} << i;
#endif
  return mask;
}

// The bits below bit n (n below 64).
constexpr uint64_t bitsBelow(unsigned n) { return (uint64_t{1} << n) - 1; }

// The first CR from here on; the one after the buffered text ends the scan,
// so it needs no length. 64 bytes a step: most lines end within the first,
// so the loop rarely takes a branch it cannot foresee.
inline const char* findCarriageReturn(const char* from) {
  for (;; from += 64)
    if (const uint64_t mask = bytesMask<'\r'>(from)) return from + __builtin_ctzll(mask);
}

}  // namespace kc
