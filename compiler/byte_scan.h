// Scans of the reading buffer. Each comes in two halves of the same
// results: 16 bytes a step with SSE2 (which every x86-64 processor has),
// whose loops take no branch for each byte that the processor cannot
// foresee, and byte by byte for other processors; x86 builds compile both,
// so that the tests can hold one against the other. They rely on the CR
// that stands after the buffered text, and on the readable bytes after it
// (compiler/source_file.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kc {

namespace scan_bytewise {

// The first byte from `from` on that is one of stops (CR among them, which
// ends the scan) or a UTF-8 lead byte of a Polish letter, C3 to C5.
template <char... stops>
const char* findStopOrLead(const char* from) {
  for (;; ++from) {
    const auto c = static_cast<uint8_t>(*from);
    if (((*from == stops) || ...) || (c >= 0xC3 && c <= 0xC5)) return from;
  }
}

// For the 64 bytes from `from` on, a bit each (bit i for byte i): set for
// the bytes that are one of bytes.
template <char... bytes>
uint64_t bytesMask(const char* from) {
  uint64_t mask = 0;
  for (int i = 0; i < 64; ++i) mask |= uint64_t{((from[i] == bytes) || ...)} << i;
  return mask;
}

// The same for the decimal digits.
inline uint64_t digitsMask(const char* from) {
  uint64_t mask = 0;
  for (int i = 0; i < 64; ++i) mask |= uint64_t{from[i] >= '0' && from[i] <= '9'} << i;
  return mask;
}

}  // namespace scan_bytewise

#if defined(__SSE2__)
namespace scan_sse2 {

template <char... stops>
const char* findStopOrLead(const char* from) {
  for (;; from += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    // C3..C5: less than 3 above C3, unsigned.
    const __m128i aboveLead = _mm_sub_epi8(bytes, _mm_set1_epi8(static_cast<char>(0xC3)));
    __m128i found = _mm_cmpeq_epi8(_mm_min_epu8(aboveLead, _mm_set1_epi8(2)), aboveLead);
    ((found = _mm_or_si128(found, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(stops)))), ...);
    if (const int mask = _mm_movemask_epi8(found)) return from + __builtin_ctz(static_cast<unsigned>(mask));
  }
}

template <char... bytes>
uint64_t bytesMask(const char* from) {
  uint64_t mask = 0;
  for (int part = 0; part < 4; ++part) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16 * part));
    __m128i found = _mm_setzero_si128();
    ((found = _mm_or_si128(found, _mm_cmpeq_epi8(chunk, _mm_set1_epi8(bytes)))), ...);
    mask |= uint64_t{static_cast<unsigned>(_mm_movemask_epi8(found))} << (16 * part);
  }
  return mask;
}

inline uint64_t digitsMask(const char* from) {
  uint64_t mask = 0;
  for (int part = 0; part < 4; ++part) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16 * part));
    // "0".."9": at most 9 above "0", unsigned.
    const __m128i aboveZero = _mm_sub_epi8(chunk, _mm_set1_epi8('0'));
    const __m128i digits = _mm_cmpeq_epi8(_mm_min_epu8(aboveZero, _mm_set1_epi8(9)), aboveZero);
    mask |= uint64_t{static_cast<unsigned>(_mm_movemask_epi8(digits))} << (16 * part);
  }
  return mask;
}

}  // namespace scan_sse2
namespace scan_in_use = scan_sse2;
#else
namespace scan_in_use = scan_bytewise;
#endif

using scan_in_use::bytesMask;
using scan_in_use::digitsMask;
using scan_in_use::findStopOrLead;

// The first byte that ends a statement word: a blank, "=", "#", "*", CR or
// a UTF-8 lead byte (the word reader's StopSet).
inline const char* findWordEnd(const char* from) { return findStopOrLead<' ', '\t', '=', '#', '*', '\r'>(from); }

// Of the eight bytes from `from` on, the count before the first blank, tab
// or CR (eight when none is): a short word's length, without a branch on
// each byte.
inline size_t bytesBeforeBlank(const char* from) {
  uint64_t bytes;
  std::memcpy(&bytes, from, sizeof bytes);
  constexpr uint64_t ones = ~uint64_t{0} / 0xFF;
  // A byte's high bit: the byte is 0; exact for the lowest such byte.
  const auto zeros = [](uint64_t v) { return (v - ones) & ~v & ones * 0x80; };
  const uint64_t ends = zeros(bytes ^ ones * ' ') | zeros(bytes ^ ones * '\t') | zeros(bytes ^ ones * '\r');
  return ends ? static_cast<size_t>(__builtin_ctzll(ends)) / 8 : sizeof bytes;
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
