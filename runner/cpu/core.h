// The processor's working state and the decoded instruction, with the
// accessors every instruction group shares: registers, effective
// addresses, loads and stores, the stack, and the ways out of a block.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

#include "runner/cpu/memory.h"
#include "runner/cpu/processor.h"

namespace runner::cpu {

static_assert(std::endian::native == std::endian::little, "guest memory is accessed in host order");

struct CpuState;
struct Op;
// Runs one decoded instruction; returns the next one of the block, or null
// when the block is left (a jump, a stop, or code written under it).
using Handler = const Op* (*)(CpuState&, const Op*);

struct Op {
  Handler fn;
  Handler alone;    // the instruction by itself, where fn runs the Jcc after it too
  uint32_t disp;    // displacement of the memory operand, or a direct offset
  uint32_t imm;     // immediate, sign-extended where the form says so
  uint32_t amask;   // FFFFh for 16-bit addressing, FFFFFFFFh for 32-bit
  uint16_t imm2;    // second immediate: far segment, ENTER's level
  uint16_t offset;  // from the start of the block
  uint8_t len;
  uint8_t index;                  // place in the block: instructions before it
  uint8_t r0, r1;                 // registers of the first and second operand
  uint8_t base, idx, scale, seg;  // memory operand; register 8 reads as 0
  uint8_t sub;                    // what the group's handler needs besides: ALU op, condition...
  uint8_t rep;                    // 0 none, 2 REPNE, 3 REP/REPE
  uint8_t opsize;                 // 2 or 4: the width of the instruction's implicit operands
};

// The arithmetic flags as the last instruction that set them left them:
// worked out only when something reads them.
enum class Lazy : uint8_t { none, add, sub, inc, dec, logic };

struct LazyFlags {
  uint32_t res = 0, a = 0, b = 0;  // result and operands, zero-extended; inc/dec keep CF in b
  Lazy kind = Lazy::none;
  uint8_t top = 15;  // the sign bit: 7, 15 or 31
};

constexpr uint32_t arithmeticFlags =
    flag::carry | flag::parity | flag::adjust | flag::zero | flag::sign | flag::overflow;
// What POPF and IRET may change in real mode: the arithmetic flags, TF,
// IF, DF, IOPL and NT. Bit 1 always reads 1, bit 15 and above 0.
constexpr uint32_t writableFlags = 0x7FD5;

struct CpuState : Memory::CodeObserver {
  uint32_t r[9] = {};  // r[8] stays 0: the missing base or index of an address
  uint32_t segBase[6] = {};
  uint16_t sreg[6] = {};
  uint16_t ip = 0;
  uint16_t blockIp = 0;  // IP at the start of the running block
  uint32_t eflags = 0x0002;
  LazyFlags lazy;
  uint8_t* mem = nullptr;
  uint8_t* marks = nullptr;
  bool watchingReads = false;
  bool watchHit = false;
  bool stopped = false;  // the block was left with a Stop for the machine
  uint8_t done = 0;      // instructions of the block completed when it was left
  Stop stop;
  uint32_t watchAddress = 0;
  Memory* memory = nullptr;
  PortBus* ports = nullptr;

  // Stores into code or watched bytes; reads of watched bytes.
  void storeNoted(uint32_t linear, unsigned count);
  void readNoted(uint32_t linear, unsigned count);

  void setSeg(unsigned n, uint16_t value) {
    sreg[n] = value;
    segBase[n] = uint32_t{value} << 4;
  }
};

constexpr unsigned segEs = 0, segCs = 1, segSs = 2, segDs = 3;
constexpr unsigned regSp = 4, regBp = 5, regSi = 6, regDi = 7;

// Register n of width S bytes; for bytes, 4-7 are AH..BH.
template <int S>
inline uint32_t reg(const CpuState& s, unsigned n) {
  if constexpr (S == 1) return (s.r[n & 3] >> ((n & 4) << 1)) & 0xFF;
  if constexpr (S == 2) return s.r[n] & 0xFFFF;
  return s.r[n];
}

template <int S>
inline void setReg(CpuState& s, unsigned n, uint32_t v) {
  if constexpr (S == 1) {
    unsigned shift = (n & 4) << 1;
    s.r[n & 3] = (s.r[n & 3] & ~(0xFFu << shift)) | (v & 0xFF) << shift;
  } else if constexpr (S == 2) {
    s.r[n] = (s.r[n] & 0xFFFF0000u) | (v & 0xFFFF);
  } else {
    s.r[n] = v;
  }
}

template <int S>
constexpr uint32_t maskOf() {
  return S == 4 ? 0xFFFFFFFFu : (1u << (8 * S)) - 1;
}

template <int S>
inline int32_t signedOf(uint32_t v) {
  if constexpr (S == 1) return static_cast<int8_t>(v);
  if constexpr (S == 2) return static_cast<int16_t>(v);
  return static_cast<int32_t>(v);
}

// Real mode lets no access reach past offset FFFFh: segment 13, stack 12.
inline uint8_t limitVector(unsigned seg) { return seg == segSs ? 12 : 13; }

// The offset of the memory operand (plus extra bytes), as the address size
// wraps it.
inline uint32_t effectiveOffset(const CpuState& s, const Op* op, uint32_t extra = 0) {
  return (s.r[op->base] + (s.r[op->idx] << op->scale) + op->disp + extra) & op->amask;
}

// The linear address of the memory operand, or false when an access of S
// bytes would pass offset FFFFh.
template <int S>
inline bool address(const CpuState& s, const Op* op, uint32_t& linear) {
  uint32_t offset = effectiveOffset(s, op);
  if (offset > 0x10000u - S) [[unlikely]]
    return false;
  linear = s.segBase[op->seg] + offset;
  return true;
}

// A guest load; read watches cost one well-predicted test while none is set.
template <int S>
inline uint32_t load(CpuState& s, uint32_t linear) {
  if (s.watchingReads) [[unlikely]]
    s.readNoted(linear, S);
  if constexpr (S == 1) return s.mem[linear];
  if constexpr (S == 2) {
    uint16_t v;
    std::memcpy(&v, s.mem + linear, 2);
    return v;
  }
  uint32_t v;
  std::memcpy(&v, s.mem + linear, 4);
  return v;
}

// A guest store; the marks of the bytes written, read in one load, send it
// the slow way only where decoded code or a write watch lies.
template <int S>
inline void store(CpuState& s, uint32_t linear, uint32_t v) {
  std::memcpy(s.mem + linear, &v, S);
  uint32_t marks = 0;
  std::memcpy(&marks, s.marks + linear, S);
  if (marks & 0x03030303u) [[unlikely]]
    s.storeNoted(linear, S);
}

// The ways out of a block. Each records how much of it completed.
inline uint16_t ipOf(const CpuState& s, const Op* op) { return static_cast<uint16_t>(s.blockIp + op->offset); }
inline uint16_t nextIp(const CpuState& s, const Op* op) { return static_cast<uint16_t>(ipOf(s, op) + op->len); }

// Goes on at ip after this instruction.
inline const Op* jumpTo(CpuState& s, const Op* op, uint16_t ip) {
  s.ip = ip;
  s.done = static_cast<uint8_t>(op->index + 1);
  return nullptr;
}

// Stops before the instruction: a fault leaves CS:IP at it.
inline const Op* fault(CpuState& s, const Op* op, Stop::Kind kind, uint8_t vector) {
  s.ip = ipOf(s, op);
  s.done = op->index;
  s.stop = Stop{kind, vector, 0};
  s.stopped = true;
  return nullptr;
}

inline const Op* exception(CpuState& s, const Op* op, uint8_t vector) {
  return fault(s, op, Stop::Kind::exception, vector);
}

// Stops after the instruction (INT, HLT).
inline const Op* stopAfter(CpuState& s, const Op* op, Stop::Kind kind, uint8_t vector) {
  jumpTo(s, op, nextIp(s, op));
  s.stop = Stop{kind, vector, 0};
  s.stopped = true;
  return nullptr;
}

// The stack: SS:SP, 16-bit as real mode keeps it.
template <int S>
inline bool push(CpuState& s, uint32_t v) {
  uint16_t sp = static_cast<uint16_t>(s.r[regSp] - S);
  if (sp > 0x10000u - S) [[unlikely]]
    return false;
  store<S>(s, s.segBase[segSs] + sp, v);
  setReg<2>(s, regSp, sp);
  return true;
}

template <int S>
inline bool pop(CpuState& s, uint32_t& v) {
  uint16_t sp = static_cast<uint16_t>(s.r[regSp]);
  if (sp > 0x10000u - S) [[unlikely]]
    return false;
  v = load<S>(s, s.segBase[segSs] + sp);
  setReg<2>(s, regSp, sp + S);
  return true;
}

}  // namespace runner::cpu
