// MOVS, CMPS, STOS, LODS, SCAS, INS, OUTS, with REP and with 16- or 32-bit
// addressing. REP MOVS and REP STOS over plain memory go in bulk.
#include <algorithm>

#include "runner/cpu/operands.h"

namespace runner::cpu {

namespace {

enum class Str : uint8_t { movs, cmps, stos, lods, scas, ins, outs };

// SI, DI and CX as the address size has them.
template <bool A32>
inline uint32_t index(const CpuState& s, unsigned r) {
  return A32 ? s.r[r] : s.r[r] & 0xFFFF;
}

template <bool A32>
inline void advance(CpuState& s, unsigned r, int32_t by) {
  if constexpr (A32)
    s.r[r] += static_cast<uint32_t>(by);
  else
    setReg<2>(s, r, s.r[r] + static_cast<uint32_t>(by));
}

template <int S>
inline int32_t stride(const CpuState& s) {
  return s.eflags & flag::direction ? -S : S;
}

// The linear address of an element at offset, or false past FFFFh.
template <int S>
inline bool element(const CpuState& s, unsigned seg, uint32_t offset, uint32_t& linear) {
  if (offset > 0x10000u - S) return false;
  linear = s.segBase[seg] + offset;
  return true;
}

// One element; returns 0 or the exception it raises.
template <Str K, int S, bool A32>
uint8_t once(CpuState& s, const Op* op) {
  uint32_t src = 0, dst = 0;
  constexpr bool reads = K == Str::movs || K == Str::cmps || K == Str::lods || K == Str::outs;
  constexpr bool writes = K != Str::lods && K != Str::outs;
  if (reads && !element<S>(s, op->seg, index<A32>(s, regSi), src)) return limitVector(op->seg);
  if (writes && !element<S>(s, segEs, index<A32>(s, regDi), dst)) return 13;
  int32_t step = stride<S>(s);
  if constexpr (K == Str::movs) store<S>(s, dst, load<S>(s, src));
  if constexpr (K == Str::stos) store<S>(s, dst, reg<S>(s, 0));
  if constexpr (K == Str::lods) setReg<S>(s, 0, load<S>(s, src));
  if constexpr (K == Str::cmps) {
    uint32_t a = load<S>(s, src), b = load<S>(s, dst);
    setLazy<S>(s, Lazy::sub, a - b, a, b);
  }
  if constexpr (K == Str::scas) {
    uint32_t a = reg<S>(s, 0), b = load<S>(s, dst);
    setLazy<S>(s, Lazy::sub, a - b, a, b);
  }
  if constexpr (K == Str::ins) store<S>(s, dst, portRead<S>(s, static_cast<uint16_t>(reg<2>(s, 2))));
  if constexpr (K == Str::outs) portWrite<S>(s, static_cast<uint16_t>(reg<2>(s, 2)), load<S>(s, src));
  if constexpr (reads) advance<A32>(s, regSi, step);
  if constexpr (writes) advance<A32>(s, regDi, step);
  return 0;
}

// Whether any byte of [begin, end) is decoded code or watched.
bool marked(const CpuState& s, uint32_t begin, uint32_t end) {
  return std::any_of(s.marks + begin, s.marks + end, [](uint8_t m) { return m & (mark::code | mark::writeWatch); });
}

// Elements a forward REP may take at once: none wrapping SI or DI.
template <int S>
uint32_t bulkCount(const CpuState& s, uint32_t count, bool withSource) {
  uint32_t room = (0x10000u - index<false>(s, regDi)) / S;
  if (withSource) room = std::min(room, (0x10000u - index<false>(s, regSi)) / S);
  return std::min(count, room);
}

// REP MOVS and REP STOS forward over 16-bit offsets, where no byte written
// is code or watched and no read is watched: as one copy, element by
// element where the destination overlaps the source just ahead of it. Returns the
// elements done.
template <Str K, int S>
uint32_t bulk(CpuState& s, const Op* op, uint32_t count) {
  if (s.watchingReads || (s.eflags & flag::direction)) return 0;
  uint32_t n = bulkCount<S>(s, count, K == Str::movs);
  uint32_t bytes = n * S, dst = s.segBase[segEs] + index<false>(s, regDi);
  if (n == 0 || marked(s, dst, dst + bytes)) return 0;
  if constexpr (K == Str::movs) {
    uint32_t src = s.segBase[op->seg] + index<false>(s, regSi);
    if (dst > src && dst < src + bytes) {
      for (uint32_t i = 0; i < bytes; i += S) {
        uint32_t v;
        std::memcpy(&v, s.mem + src + i, S);
        std::memcpy(s.mem + dst + i, &v, S);
      }
    } else {
      std::memmove(s.mem + dst, s.mem + src, bytes);
    }
    advance<false>(s, regSi, static_cast<int32_t>(bytes));
  } else {
    uint32_t v = reg<S>(s, 0);
    for (uint32_t i = 0; i < n; ++i) std::memcpy(s.mem + dst + i * S, &v, S);
  }
  advance<false>(s, regDi, static_cast<int32_t>(bytes));
  return n;
}

template <Str K, int S, bool A32>
const Op* stringHandler(CpuState& s, const Op* op) {
  if (!op->rep) {
    uint8_t vector = once<K, S, A32>(s, op);
    return vector ? exception(s, op, vector) : op + 1;
  }
  constexpr bool compares = K == Str::cmps || K == Str::scas;
  if constexpr ((K == Str::movs || K == Str::stos) && !A32) {
    uint32_t n = bulk<K, S>(s, op, index<false>(s, 1));
    setReg<2>(s, 1, s.r[1] - n);
  }
  while (index<A32>(s, 1) != 0) {
    uint8_t vector = once<K, S, A32>(s, op);
    if (vector) return exception(s, op, vector);
    advance<A32>(s, 1, -1);
    if constexpr (compares) {
      if ((s.lazy.res == 0) != (op->rep == 3)) break;
    }
  }
  return op + 1;
}

template <Str K, bool A32>
constexpr std::array<Handler, 3> stringsBySize() {
  return {&stringHandler<K, 1, A32>, &stringHandler<K, 2, A32>, &stringHandler<K, 4, A32>};
}

template <Str K>
constexpr std::array<std::array<Handler, 3>, 2> stringsOf() {
  return {stringsBySize<K, false>(), stringsBySize<K, true>()};
}

// [instruction][32-bit addressing][size index]
constexpr std::array<std::array<std::array<Handler, 3>, 2>, 7> stringHandlers = {
    stringsOf<Str::movs>(), stringsOf<Str::cmps>(), stringsOf<Str::stos>(), stringsOf<Str::lods>(),
    stringsOf<Str::scas>(), stringsOf<Str::ins>(),  stringsOf<Str::outs>()};

Str stringOf(X exec) {
  switch (exec) {
  case X::movs: return Str::movs;
  case X::cmps: return Str::cmps;
  case X::stos: return Str::stos;
  case X::lods: return Str::lods;
  case X::scas: return Str::scas;
  case X::ins: return Str::ins;
  default: return Str::outs;
  }
}

}  // namespace

// sub 1: the byte form; otherwise the operand size decides.
Handler bindStrings(const Decoded& d) {
  unsigned size = d.row->sub == 1 ? 0 : sizeIndex(d.opsize);
  return stringHandlers[static_cast<int>(stringOf(d.row->exec))][d.addr32][size];
}

}  // namespace runner::cpu
