// The arithmetic flags, kept lazily: ALU instructions record result and
// operands, and the six flags are worked out only when read.
#pragma once
#include "runner/cpu/core.h"

namespace runner::cpu {

inline bool parityEven(uint32_t v) { return (std::popcount(v & 0xFF) & 1) == 0; }

// SF, ZF and PF of a result of S bytes.
template <int S>
inline uint32_t szp(uint32_t res) {
  res &= maskOf<S>();
  uint32_t f = res == 0 ? flag::zero : 0;
  if (res >> (8 * S - 1)) f |= flag::sign;
  if (parityEven(res)) f |= flag::parity;
  return f;
}

// The six flags the lazy record stands for.
inline uint32_t lazyArithmetic(const LazyFlags& l) {
  uint32_t res = l.res, a = l.a, b = l.b, top = l.top;
  uint32_t f = res == 0 ? flag::zero : 0;
  if (res >> top & 1) f |= flag::sign;
  if (parityEven(res)) f |= flag::parity;
  bool cf = false, of = false, af = false;
  switch (l.kind) {
  case Lazy::add:
    cf = res < a;
    of = ((a ^ res) & (b ^ res)) >> top & 1;
    af = (a ^ b ^ res) & 0x10;
    break;
  case Lazy::sub:
    cf = a < b;
    of = ((a ^ b) & (a ^ res)) >> top & 1;
    af = (a ^ b ^ res) & 0x10;
    break;
  case Lazy::inc:
    cf = b;
    of = res == 1u << top;
    af = (res & 0xF) == 0;
    break;
  case Lazy::dec:
    cf = b;
    of = res == (1u << top) - 1;
    af = (res & 0xF) == 0xF;
    break;
  case Lazy::logic:
  case Lazy::none: break;
  }
  return f | (cf ? flag::carry : 0) | (of ? flag::overflow : 0) | (af ? flag::adjust : 0);
}

// EFLAGS with the lazy part folded in; the record is spent.
inline uint32_t materialize(CpuState& s) {
  if (s.lazy.kind != Lazy::none) {
    s.eflags = (s.eflags & ~arithmeticFlags) | lazyArithmetic(s.lazy);
    s.lazy.kind = Lazy::none;
  }
  return s.eflags;
}

inline bool carry(const CpuState& s) {
  switch (s.lazy.kind) {
  case Lazy::none: return s.eflags & flag::carry;
  case Lazy::add: return s.lazy.res < s.lazy.a;
  case Lazy::sub: return s.lazy.a < s.lazy.b;
  case Lazy::inc:
  case Lazy::dec: return s.lazy.b;
  case Lazy::logic: return false;
  }
  return false;
}

template <int S>
inline void setLazy(CpuState& s, Lazy kind, uint32_t res, uint32_t a, uint32_t b) {
  s.lazy.res = res & maskOf<S>();
  s.lazy.a = a;
  s.lazy.b = b;
  s.lazy.kind = kind;
  s.lazy.top = 8 * S - 1;
}

// Replaces the flags in mask with values, all others as they stand.
inline void setFlags(CpuState& s, uint32_t mask, uint32_t values) {
  s.eflags = (materialize(s) & ~mask) | (values & mask);
}

// Condition cc (0-15, as the low nibble of Jcc) of the current flags.
[[gnu::always_inline]] inline bool condition(CpuState& s, unsigned cc) {
  const LazyFlags& l = s.lazy;
  bool r;
  if (l.kind == Lazy::sub && (cc >> 1) != 0 && (cc >> 1) != 5) {
    // After CMP/SUB the common tests read the operands themselves.
    int shift = 31 - l.top;
    int32_t sa = static_cast<int32_t>(l.a << shift), sb = static_cast<int32_t>(l.b << shift);
    switch (cc >> 1) {
    case 1: r = l.a < l.b; break;
    case 2: r = l.res == 0; break;
    case 3: r = l.a <= l.b; break;
    case 4: r = l.res >> l.top & 1; break;
    case 6: r = sa < sb; break;
    default: r = sa <= sb; break;
    }
  } else if ((cc >> 1) == 2 && l.kind != Lazy::none) {
    r = l.res == 0;
  } else {
    uint32_t f = materialize(s);
    bool sf = f & flag::sign, of = f & flag::overflow, zf = f & flag::zero, cf = f & flag::carry;
    switch (cc >> 1) {
    case 0: r = of; break;
    case 1: r = cf; break;
    case 2: r = zf; break;
    case 3: r = cf || zf; break;
    case 4: r = sf; break;
    case 5: r = f & flag::parity; break;
    case 6: r = sf != of; break;
    default: r = zf || sf != of; break;
    }
  }
  return r != (cc & 1);
}

}  // namespace runner::cpu
