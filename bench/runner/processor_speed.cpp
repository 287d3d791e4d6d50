// Runs a .COM on the processor alone and prints how fast it went:
// instructions, seconds and nanoseconds per instruction. INT 21h AH=4Ch
// ends the run; any other stop ends it with a message.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "runner/cpu/processor.h"

namespace {

using runner::cpu::Gpr;
using runner::cpu::Seg;
using runner::cpu::Stop;

constexpr uint16_t segment = 0x1000;

struct NoPorts : runner::cpu::PortBus {
  uint8_t in8(uint16_t) override { return 0xFF; }
  void out8(uint16_t, uint8_t) override {}
};

// The program at 1000:0100 with the registers DOS starts a .COM with.
bool load(const char* path, runner::cpu::Memory& memory, runner::cpu::Processor& cpu) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) return false;
  if (bytes.empty() || bytes.size() > 0xFF00) return false;
  memory.write(segment * 16u + 0x100, bytes.data(), bytes.size());
  for (Seg s : {Seg::cs, Seg::ds, Seg::es, Seg::ss}) cpu.setSeg(s, segment);
  cpu.setIp(0x100);
  cpu.setGpr(Gpr::esp, 0xFFFE);
  return true;
}

// Runs to INT 21h/4Ch; false on any other stop.
bool runToExit(runner::cpu::Processor& cpu) {
  for (;;) {
    Stop stop = cpu.run(UINT64_MAX);
    if (stop.kind != Stop::Kind::softwareInterrupt || stop.vector != 0x21) {
      std::fprintf(stderr, "stopped: kind %d vector %d at %04X:%04X\n", static_cast<int>(stop.kind), stop.vector,
                   cpu.seg(Seg::cs), cpu.ip());
      return false;
    }
    if ((cpu.gpr(Gpr::eax) >> 8 & 0xFF) == 0x4C) return true;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: processor_speed PROGRAM.COM\n");
    return 2;
  }
  runner::cpu::Memory memory;
  NoPorts ports;
  runner::cpu::Processor cpu(memory, ports);
  if (!load(argv[1], memory, cpu)) {
    std::fprintf(stderr, "processor_speed: cannot read %s\n", argv[1]);
    return 2;
  }
  auto start = std::chrono::steady_clock::now();
  bool ok = runToExit(cpu);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  uint64_t count = cpu.retired();
  std::printf("instructions %llu\nseconds %.3f\nns/instruction %.3f\n", static_cast<unsigned long long>(count), seconds,
              count ? seconds * 1e9 / static_cast<double>(count) : 0.0);
  return ok ? 0 : 1;
}
