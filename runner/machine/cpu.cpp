#include "runner/cpu.h"

#include <unicorn/unicorn.h>

#include <array>

namespace runner {

namespace {

constexpr uc_x86_reg engineRegisters[] = {
    // clang-format off
    UC_X86_REG_AX, UC_X86_REG_BX, UC_X86_REG_CX, UC_X86_REG_DX, UC_X86_REG_SI,
    UC_X86_REG_DI, UC_X86_REG_BP, UC_X86_REG_SP, UC_X86_REG_CS, UC_X86_REG_IP,
    UC_X86_REG_DS, UC_X86_REG_ES, UC_X86_REG_SS, UC_X86_REG_EFLAGS,
    // clang-format on
};

constexpr uint16_t carryFlag = 0x0001, zeroFlag = 0x0040;

}  // namespace

// No memory hooks at all: unicorn 2.0.1 already sends every store through
// its not-dirty path (a page tree built and freed per store, on any page and
// with any mapping: bench/runner/store_cost.cpp), and a memory hook of any
// kind would slow loads as well.
Cpu::Cpu() {
  if (uc_open(UC_ARCH_X86, UC_MODE_16, &uc_) != UC_ERR_OK) {
    uc_ = nullptr;
    return;
  }
  uc_mem_map(uc_, 0, memorySize, UC_PROT_ALL);
  uc_hook hook;
  uc_hook_add(uc_, &hook, UC_HOOK_INTR, reinterpret_cast<void*>(interruptHook), this, 1, 0);
  uc_hook_add(uc_, &hook, UC_HOOK_INSN, reinterpret_cast<void*>(portInHook), this, 1, 0, UC_X86_INS_IN);
  uc_hook_add(uc_, &hook, UC_HOOK_INSN, reinterpret_cast<void*>(portOutHook), this, 1, 0, UC_X86_INS_OUT);
}

Cpu::~Cpu() {
  if (uc_) uc_close(uc_);
}

// IP read inside a hook may come back as the linear address CS*16+IP.
uint16_t Cpu::get(Reg r) const {
  uint32_t value = 0;
  uc_reg_read(uc_, engineRegisters[static_cast<int>(r)], &value);
  if (r == Reg::ip && value > 0xFFFF) value -= uint32_t{get(Reg::cs)} * 16u;
  return static_cast<uint16_t>(value);
}

void Cpu::set(Reg r, uint16_t value) {
  uint32_t wide = value;
  if (r == Reg::flags) {
    uint32_t flags = 0;
    uc_reg_read(uc_, UC_X86_REG_EFLAGS, &flags);
    wide = (flags & 0xFFFF0000u) | value;
  }
  uc_reg_write(uc_, engineRegisters[static_cast<int>(r)], &wide);
}

namespace {

// The fields of Registers in the order of Reg.
template <typename R>
auto fieldsOf(R& r) {
  return std::array{&r.ax, &r.bx, &r.cx, &r.dx, &r.si, &r.di, &r.bp,
                    &r.sp, &r.cs, &r.ip, &r.ds, &r.es, &r.ss, &r.flags};
}

}  // namespace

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
  set(Reg::flags, on ? flags | carryFlag : flags & ~carryFlag);
}

void Cpu::setZero(bool on) {
  uint16_t flags = get(Reg::flags);
  set(Reg::flags, on ? flags | zeroFlag : flags & ~zeroFlag);
}

uint8_t Cpu::peek(uint32_t address) const {
  uint8_t value = 0;
  read(address, &value, 1);
  return value;
}

void Cpu::poke(uint32_t address, uint8_t value) { write(address, &value, 1); }

void Cpu::pokeWord(uint32_t address, uint16_t value) {
  const uint8_t bytes[] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
  write(address, bytes, 2);
}

void Cpu::read(uint32_t address, void* bytes, size_t count) const {
  if (address >= memorySize) address = 0;
  if (count > memorySize - address) count = memorySize - address;
  uc_mem_read(uc_, address, bytes, count);
}

void Cpu::write(uint32_t address, const void* bytes, size_t count) {
  if (address >= memorySize) return;
  if (count > memorySize - address) count = memorySize - address;
  uc_mem_write(uc_, address, bytes, count);
}

void Cpu::push(uint16_t value) {
  uint16_t sp = static_cast<uint16_t>(get(Reg::sp) - 2);
  set(Reg::sp, sp);
  pokeWord(get(Reg::ss) * 16u + sp, value);
}

uint16_t Cpu::pop() {
  uint16_t sp = get(Reg::sp);
  set(Reg::sp, static_cast<uint16_t>(sp + 2));
  return peekWord(get(Reg::ss) * 16u + sp);
}

std::string Cpu::run(uint64_t count) {
  uint64_t start = uint64_t{get(Reg::cs)} * 16u + get(Reg::ip);
  switch (uc_emu_start(uc_, start, memorySize, 0, count)) {
  case UC_ERR_OK: return {};
  case UC_ERR_INSN_INVALID: return "illegal instruction";
  case UC_ERR_FETCH_UNMAPPED:
  case UC_ERR_READ_UNMAPPED:
  case UC_ERR_WRITE_UNMAPPED: return "access outside memory";
  default: return "emulator error";
  }
}

void Cpu::stop() { uc_emu_stop(uc_); }

void Cpu::interruptHook(uc_struct*, uint32_t number, void* self) {
  static_cast<Cpu*>(self)->interrupt_(static_cast<uint8_t>(number));
}

uint32_t Cpu::portInHook(uc_struct*, uint32_t port, int, void* self) {
  return static_cast<Cpu*>(self)->portIn_(static_cast<uint16_t>(port));
}

void Cpu::portOutHook(uc_struct*, uint32_t port, int, uint32_t value, void* self) {
  static_cast<Cpu*>(self)->portOut_(static_cast<uint16_t>(port), static_cast<uint8_t>(value));
}

}  // namespace runner
