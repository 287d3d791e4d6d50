// What one guest store costs in the engine, beside a loop without one, with
// the memory mapped in the ways the engine offers. Built and run by run.sh.
// Each row runs 64 x 65536 turns of: <op> [si]; loop; and prints ns a turn.
// (The engine refuses another page size for x86, so there is no row for one.)
#include <sys/mman.h>
#include <unicorn/unicorn.h>

#include <chrono>
#include <cstdint>
#include <cstdio>

namespace {

enum class Mapping { whole, split, hostPointer };

struct Probe {
  const char* what;
  Mapping mapping;
  uint16_t data;  // the offset stored to, in segment 1000h (3000h when split)
  uint8_t op[2];  // the instruction in the loop
};

constexpr uint32_t memorySize = 0x110000;

void map(uc_engine* uc, Mapping mapping) {
  if (mapping == Mapping::hostPointer) {
    void* host = mmap(nullptr, memorySize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    uc_mem_map_ptr(uc, 0, memorySize, UC_PROT_ALL, host);
  } else if (mapping == Mapping::split) {
    uc_mem_map(uc, 0, 0x20000, UC_PROT_ALL);
    uc_mem_map(uc, 0x20000, memorySize - 0x20000, UC_PROT_ALL);
  } else {
    uc_mem_map(uc, 0, memorySize, UC_PROT_ALL);
  }
}

void run(const Probe& p) {
  uc_engine* uc = nullptr;
  if (uc_open(UC_ARCH_X86, UC_MODE_16, &uc) != UC_ERR_OK) return;
  map(uc, p.mapping);
  // mov dx,40h; l: mov cx,0; m: <op>; loop m; dec dx; jnz l; hlt
  const uint8_t code[] = {0xBA, 0x40, 0x00, 0xB9, 0x00, 0x00, p.op[0], p.op[1], 0xE2, 0xFC, 0x4A, 0x75, 0xF5, 0xF4};
  uc_mem_write(uc, 0x10100, code, sizeof code);
  uint32_t cs = 0x1000, ip = 0x100, ds = p.mapping == Mapping::split ? 0x3000 : 0x1000, si = p.data;
  uc_reg_write(uc, UC_X86_REG_CS, &cs);
  uc_reg_write(uc, UC_X86_REG_IP, &ip);
  uc_reg_write(uc, UC_X86_REG_DS, &ds);
  uc_reg_write(uc, UC_X86_REG_SI, &si);
  auto start = std::chrono::steady_clock::now();
  uc_err error = uc_emu_start(uc, 0x10100, 0x10100 + sizeof code - 1, 0, 0);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%-48s %6.1f ns a turn%s\n", p.what, seconds / (64.0 * 65536) * 1e9, error ? " (engine error)" : "");
  uc_close(uc);
}

constexpr Probe probes[] = {
    // clang-format off
    {"no memory access (nop nop)",                 Mapping::whole,       0x2100, {0x90, 0x90}},
    {"load: mov ax,[si]",                          Mapping::whole,       0x2100, {0x8B, 0x04}},
    {"store: mov [si],ax, 8 KB above the code",    Mapping::whole,       0x2100, {0x89, 0x04}},
    {"store on the code's own page",               Mapping::whole,       0x0180, {0x89, 0x04}},
    {"store in a region mapped apart",             Mapping::split,       0x0000, {0x89, 0x04}},
    {"store into uc_mem_map_ptr memory",           Mapping::hostPointer, 0x2100, {0x89, 0x04}},
    {"read-modify-write: inc word [si]",           Mapping::whole,       0x2100, {0xFF, 0x04}},
    // clang-format on
};

}  // namespace

int main() {
  for (const Probe& p : probes) run(p);
}
