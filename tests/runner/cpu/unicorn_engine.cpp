#include "tests/runner/cpu/unicorn_engine.h"

#include <unicorn/unicorn.h>

#include <stdexcept>

#include "tests/runner/cpu/ports.h"

namespace cputest {

namespace {

constexpr int gprIds[] = {UC_X86_REG_EAX, UC_X86_REG_ECX, UC_X86_REG_EDX, UC_X86_REG_EBX,
                          UC_X86_REG_ESP, UC_X86_REG_EBP, UC_X86_REG_ESI, UC_X86_REG_EDI};
constexpr int segIds[] = {UC_X86_REG_ES, UC_X86_REG_CS, UC_X86_REG_SS, UC_X86_REG_DS, UC_X86_REG_FS, UC_X86_REG_GS};

// Past every address a real-mode run reaches, so that only the hooks end a run.
constexpr uint64_t unreachable = 0x200000;
constexpr uint64_t runsPerFlush = 4096;

}  // namespace

UnicornEngine::UnicornEngine() {
  if (uc_open(UC_ARCH_X86, UC_MODE_16, &uc_) != UC_ERR_OK) throw std::runtime_error("unicorn: cannot open x86-16");
  uc_mem_map(uc_, 0, memorySize, UC_PROT_ALL);
  uc_context_alloc(uc_, &fresh_);
  uc_context_save(uc_, fresh_);
  uc_hook hook;
  uc_hook_add(uc_, &hook, UC_HOOK_INTR, reinterpret_cast<void*>(interruptHook), this, 1, 0);
  uc_hook_add(uc_, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(codeHook), this, 1, 0);
  uc_hook_add(uc_, &hook, UC_HOOK_INSN, reinterpret_cast<void*>(portInHook), this, 1, 0, UC_X86_INS_IN);
}

UnicornEngine::~UnicornEngine() {
  uc_context_free(fresh_);
  uc_close(uc_);
}

// unicorn keeps the code it translated from memory written from outside,
// so the blocks over the written bytes go.
void UnicornEngine::write(uint32_t address, const void* bytes, size_t count) {
  uc_mem_write(uc_, address, bytes, count);
  uc_ctl_remove_cache(uc_, uint64_t{address}, uint64_t{address} + count);
}

void UnicornEngine::read(uint32_t address, void* bytes, size_t count) { uc_mem_read(uc_, address, bytes, count); }

Registers UnicornEngine::registers() {
  Registers r;
  for (int i = 0; i < 8; ++i) uc_reg_read(uc_, gprIds[i], &r.gpr[i]);
  for (int i = 0; i < 6; ++i) {
    uint32_t value = 0;
    uc_reg_read(uc_, segIds[i], &value);
    r.seg[i] = static_cast<uint16_t>(value);
  }
  uc_reg_read(uc_, UC_X86_REG_EIP, &r.eip);
  if (ipLinear_) r.eip -= uint32_t{r.seg[1]} * 16;
  uc_reg_read(uc_, UC_X86_REG_EFLAGS, &r.flags);
  return r;
}

void UnicornEngine::setRegisters(const Registers& r) {
  for (int i = 0; i < 8; ++i) uc_reg_write(uc_, gprIds[i], &r.gpr[i]);
  for (int i = 0; i < 6; ++i) {
    uint32_t value = r.seg[i];
    uc_reg_write(uc_, segIds[i], &value);
  }
  uc_reg_write(uc_, UC_X86_REG_EIP, &r.eip);
  uc_reg_write(uc_, UC_X86_REG_EFLAGS, &r.flags);
  ipLinear_ = false;
}

Outcome UnicornEngine::run(uint32_t count) { return start(count, false); }

Outcome UnicornEngine::step(int rounds) { return start(static_cast<uint32_t>(rounds), true); }

// uc_emu_start takes the linear address of CS:IP in 16-bit mode.
Outcome UnicornEngine::start(uint32_t calls, bool toTheNextAddress) {
  // Long runs wear out unicorn's handling of stores into code it has
  // translated (after some 600000 cases it stops seeing them); starting its
  // translations afresh now and then keeps it sound.
  if (++runs_ % runsPerFlush == 0) uc_ctl_flush_tlb(uc_);
  Registers before = registers();
  interrupted_ = false;
  callsLeft_ = calls;
  toTheNextAddress_ = toTheNextAddress;
  firstAddress_ = uint64_t{before.seg[1]} * 16 + before.eip;
  uc_err err = uc_emu_start(uc_, firstAddress_, unreachable, 0, 0);
  // A run the code hook or an unmapped access ended reports IP as linear.
  ipLinear_ = !interrupted_ && err != UC_ERR_INSN_INVALID;
  if (interrupted_) return afterInterrupt();
  if (err == UC_ERR_INSN_INVALID) return {Outcome::Kind::interrupt, 6};
  if (err != UC_ERR_OK) return {Outcome::Kind::fault, 0};
  return {};
}

// unicorn remembers the exception it stopped at and would take the next one
// for a double fault; a fresh context forgets it. IP may come back linear
// here too (after BOUND, now and then after a divide).
Outcome UnicornEngine::afterInterrupt() {
  Registers after = registers();
  if (after.eip > 0xFFFF) after.eip -= uint32_t{after.seg[1]} * 16;
  uc_context_restore(uc_, fresh_);
  setRegisters(after);
  return {Outcome::Kind::interrupt, vector_};
}

// Called before each instruction, and again for one that is restarted; a
// stop here leaves the instruction undone.
void UnicornEngine::codeHook(uc_struct* uc, uint64_t address, uint32_t, void* self) {
  auto* engine = static_cast<UnicornEngine*>(self);
  bool elsewhere = engine->toTheNextAddress_ && address != engine->firstAddress_;
  if (elsewhere || engine->callsLeft_-- == 0) uc_emu_stop(uc);
}

void UnicornEngine::interruptHook(uc_struct* uc, uint32_t number, void* self) {
  auto* engine = static_cast<UnicornEngine*>(self);
  engine->interrupted_ = true;
  engine->vector_ = static_cast<uint8_t>(number);
  uc_emu_stop(uc);
}

// Word and doubleword reads are the bytes of consecutive ports, as our bus does them.
uint32_t UnicornEngine::portInHook(uc_struct*, uint32_t port, int size, void*) {
  uint32_t value = 0;
  for (int i = 0; i < size; ++i) value |= uint32_t{portByte(static_cast<uint16_t>(port + i))} << 8 * i;
  return value;
}

}  // namespace cputest
