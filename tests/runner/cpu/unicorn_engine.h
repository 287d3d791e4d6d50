// The oracle: unicorn in 16-bit mode over the whole memory. An INT or a CPU
// exception stops it in the interrupt hook, which is where unicorn would
// otherwise carry on past the INT as if it had been served. Instructions are
// counted in a code hook, not by unicorn's own count, which an instruction
// storing into the page of its code uses up without running.
#pragma once
#include "tests/runner/cpu/engine.h"

struct uc_struct;
struct uc_context;

namespace cputest {

class UnicornEngine : public Engine {
public:
  UnicornEngine();
  ~UnicornEngine() override;
  UnicornEngine(const UnicornEngine&) = delete;
  UnicornEngine& operator=(const UnicornEngine&) = delete;

  void write(uint32_t address, const void* bytes, size_t count) override;
  void read(uint32_t address, void* bytes, size_t count) override;
  Registers registers() override;
  void setRegisters(const Registers& r) override;
  Outcome run(uint32_t count) override;
  Outcome step(int rounds) override;

private:
  Outcome start(uint32_t calls, bool toTheNextAddress);
  Outcome afterInterrupt();
  static void codeHook(uc_struct* uc, uint64_t address, uint32_t size, void* self);
  static void interruptHook(uc_struct* uc, uint32_t number, void* self);
  static uint32_t portInHook(uc_struct* uc, uint32_t port, int size, void* self);

  uc_struct* uc_ = nullptr;
  uc_context* fresh_ = nullptr;  // the state after opening, to forget a pending exception
  bool interrupted_ = false;
  // The run ends where the code hook has been called this many times, or
  // (a step) reaches an address other than the first.
  uint32_t callsLeft_ = 0;
  bool toTheNextAddress_ = false;
  uint64_t firstAddress_ = 0;
  uint64_t runs_ = 0;
  bool ipLinear_ = false;  // after a run the code hook or an unmapped access ended, IP reads as CS*16+IP
  uint8_t vector_ = 0;
};

}  // namespace cputest
