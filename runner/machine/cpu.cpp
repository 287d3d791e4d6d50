/*
 * Gives the services 16-bit access to the processor's registers, the stack and linear memory. One
 * table, indexed by Reg, tells get and set where a register lives; the whole-set copies and the
 * flag and stack helpers all go through those two. Nothing is cached here, so a change reaches the
 * processor or memory at once.
 */
#include "runner/machine/cpu.h"

#include <array>

namespace runner {

namespace {

using cpu::Gpr;
using cpu::Seg;

// Where each Reg lives in the processor: a general register's low word or a segment.
struct Place {
  bool general;
  uint8_t index;
};

// Indexed by Reg, so the order must match that enum. The two {false, 0} entries hold the places of
// ip and flags, which get and set handle before they look here.
constexpr Place places[] = {
    // clang-format off
    {true, uint8_t(Gpr::eax)}, {true, uint8_t(Gpr::ebx)}, {true, uint8_t(Gpr::ecx)}, {true, uint8_t(Gpr::edx)},
    {true, uint8_t(Gpr::esi)}, {true, uint8_t(Gpr::edi)}, {true, uint8_t(Gpr::ebp)}, {true, uint8_t(Gpr::esp)},
    {false, uint8_t(Seg::cs)}, {false, 0},                {false, uint8_t(Seg::ds)}, {false, uint8_t(Seg::es)},
    {false, uint8_t(Seg::ss)}, {false, 0},
    // clang-format on
};

// The fields of Registers in the order of Reg.
template <typename R>
auto fieldsOf(R& r) {
  // R may be const, which lets setRegisters read through the same list that registers() fills.
  return std::array{&r.ax, &r.bx, &r.cx, &r.dx, &r.si, &r.di, &r.bp,
                    &r.sp, &r.cs, &r.ip, &r.ds, &r.es, &r.ss, &r.flags};
}

}  // namespace

uint16_t Cpu::get(Reg r) const {
  if (r == Reg::ip) return processor_.ip();
  if (r == Reg::flags) return static_cast<uint16_t>(processor_.flags());
  const Place p = places[static_cast<int>(r)];
  return p.general ? static_cast<uint16_t>(processor_.gpr(static_cast<Gpr>(p.index)))
                   : processor_.seg(static_cast<Seg>(p.index));
}

// A 16-bit register keeps the high word of its 32-bit one.
void Cpu::set(Reg r, uint16_t value) {
  if (r == Reg::ip) return processor_.setIp(value);
  if (r == Reg::flags) return processor_.setFlags((processor_.flags() & 0xFFFF0000u) | value);
  const Place p = places[static_cast<int>(r)];
  if (!p.general) return processor_.setSeg(static_cast<Seg>(p.index), value);
  const Gpr g = static_cast<Gpr>(p.index);
  // With 12345678h in the full register, setting ABCDh leaves 1234ABCDh.
  processor_.setGpr(g, (processor_.gpr(g) & 0xFFFF0000u) | value);
}

Registers Cpu::registers() const {
  Registers r;
  auto fields = fieldsOf(r);
  for (size_t i = 0; i < fields.size(); ++i) *fields[i] = get(static_cast<Reg>(i));
  return r;
}

void Cpu::setRegisters(const Registers& r) {
  auto fields = fieldsOf(r);
  for (size_t i = 0; i < fields.size(); ++i) set(static_cast<Reg>(i), *fields[i]);
}

void Cpu::setCarry(bool on) {
  uint16_t flags = get(Reg::flags);
  set(Reg::flags, on ? flags | cpu::flag::carry : flags & ~cpu::flag::carry);
}

void Cpu::setZero(bool on) {
  uint16_t flags = get(Reg::flags);
  set(Reg::flags, on ? flags | cpu::flag::zero : flags & ~cpu::flag::zero);
}

void Cpu::pokeWord(uint32_t address, uint16_t value) {
  // Low byte first: 1234h is stored as 34h, 12h.
  const uint8_t bytes[] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
  write(address, bytes, 2);
}

// Past the end reads as nothing and writes are dropped.
void Cpu::read(uint32_t address, void* bytes, size_t count) const {
  if (address >= memorySize) address = 0;
  if (count > memorySize - address) count = memorySize - address;
  memory_.read(address, bytes, count);
}

void Cpu::write(uint32_t address, const void* bytes, size_t count) {
  if (address >= memorySize) return;
  // Two bytes written at memorySize - 1 store only the first.
  if (count > memorySize - address) count = memorySize - address;
  memory_.write(address, bytes, count);
}

void Cpu::push(uint16_t value) {
  // The cast wraps within the segment: from SP 0 the word goes to SS:FFFEh.
  uint16_t sp = static_cast<uint16_t>(get(Reg::sp) - 2);
  set(Reg::sp, sp);
  pokeWord(get(Reg::ss) * 16u + sp, value);
}

uint16_t Cpu::pop() {
  uint16_t sp = get(Reg::sp);
  set(Reg::sp, static_cast<uint16_t>(sp + 2));
  // Uses the SP from before the increment, where push left the word.
  return peekWord(get(Reg::ss) * 16u + sp);
}

}  // namespace runner
