// The processor's own interface: budgets, steps, breakpoints, watches, stop
// requests and the stops a run ends at; and the 80386's results where the
// oracle differs, as a later processor or by a fault of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/runner/cpu/processor_engine.h"

namespace cputest {
namespace {

using runner::cpu::Gpr;
using runner::cpu::Stop;
using runner::cpu::WatchKind;

constexpr uint32_t codeAt = 0x10100;  // 1000:0100

class Cpu : public ::testing::Test {
protected:
  // The code at 1000:0100, every segment 1000h, SP FFFEh.
  void load(std::vector<uint8_t> code, Registers r = {}) {
    engine.write(codeAt, code.data(), code.size());
    r.seg = {0x1000, 0x1000, 0x1000, 0x1000, 0x1000, 0x1000};
    r.eip = 0x100;
    if (r.gpr[4] == 0) r.gpr[4] = 0xFFFE;
    engine.setRegisters(r);
  }
  runner::cpu::Processor& cpu() { return engine.processor(); }

  ProcessorEngine engine;
};

std::vector<uint8_t> repeated(uint8_t byte, size_t count) { return std::vector<uint8_t>(count, byte); }

TEST_F(Cpu, RunStopsAfterExactlyTheBudget) {
  load(repeated(0x40, 100));  // inc ax
  Stop stop = cpu().run(7);
  EXPECT_EQ(stop.kind, Stop::Kind::budgetSpent);
  EXPECT_EQ(cpu().gpr(Gpr::eax), 7u);
  EXPECT_EQ(cpu().ip(), 0x107);
  EXPECT_EQ(cpu().retired(), 7u);
  cpu().run(3);
  EXPECT_EQ(cpu().retired(), 10u);
  EXPECT_EQ(cpu().step().kind, Stop::Kind::budgetSpent);
  EXPECT_EQ(cpu().retired(), 11u);
  EXPECT_EQ(cpu().ip(), 0x10B);
}

TEST_F(Cpu, BreakpointStopsBeforeItsInstructionAndStepGoesOver) {
  load(repeated(0x40, 100));
  cpu().setBreakpoint(codeAt + 5, true);
  Stop stop = cpu().run(50);
  EXPECT_EQ(stop.kind, Stop::Kind::breakpoint);
  EXPECT_EQ(cpu().ip(), 0x105);
  EXPECT_EQ(cpu().gpr(Gpr::eax), 5u);
  cpu().step();
  EXPECT_EQ(cpu().gpr(Gpr::eax), 6u);
  cpu().setBreakpoint(codeAt + 8, true);
  cpu().setBreakpoint(codeAt + 8, false);
  cpu().setBreakpoint(codeAt + 9, true);
  cpu().clearBreakpoints();
  EXPECT_EQ(cpu().run(20).kind, Stop::Kind::budgetSpent);
  EXPECT_EQ(cpu().gpr(Gpr::eax), 26u);
}

TEST_F(Cpu, WriteWatchStopsAfterTheStoreWithItsAddress) {
  // mov ax,[0x200]; inc ax; mov [0x201],ax; inc ax
  load({0xA1, 0x00, 0x02, 0x40, 0xA3, 0x01, 0x02, 0x40});
  engine.write(0x10200, std::vector<uint8_t>{0x34, 0x12}.data(), 2);
  int watch = cpu().addWatch(0x10202, 0x10203, WatchKind::writes);
  Stop stop = cpu().run(10);
  ASSERT_EQ(stop.kind, Stop::Kind::watch);
  EXPECT_EQ(stop.address, 0x10202u);
  EXPECT_EQ(cpu().ip(), 0x107);
  uint8_t stored[2] = {};
  engine.read(0x10201, stored, 2);
  EXPECT_EQ(stored[0], 0x35);
  EXPECT_EQ(stored[1], 0x12);
  cpu().removeWatch(watch);
  load({0xA3, 0x01, 0x02, 0x40});
  EXPECT_EQ(cpu().run(2).kind, Stop::Kind::budgetSpent);
}

TEST_F(Cpu, ReadWatchStopsALoadButNotAStore) {
  load({0xA3, 0x00, 0x02, 0xA1, 0x00, 0x02, 0x40});  // mov [0x200],ax; mov ax,[0x200]; inc ax
  cpu().addWatch(0x10201, 0x10202, WatchKind::reads);
  Stop stop = cpu().run(10);
  ASSERT_EQ(stop.kind, Stop::Kind::watch);
  EXPECT_EQ(stop.address, 0x10201u);
  EXPECT_EQ(cpu().ip(), 0x106);
}

TEST_F(Cpu, RequestStopEndsAJumpToItself) {
  load({0xEB, 0xFE});
  std::thread stopper([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    cpu().requestStop();
  });
  Stop stop = cpu().run(UINT64_MAX);
  stopper.join();
  EXPECT_EQ(stop.kind, Stop::Kind::stopRequested);
  EXPECT_EQ(cpu().ip(), 0x100);
  EXPECT_GT(cpu().retired(), 0u);
}

struct StopRow {
  const char* name;
  std::vector<uint8_t> code;
  Registers registers;
  Stop::Kind kind;
  uint8_t vector;
  uint16_t ipAfter;  // from 0100h
};

Registers withEax(uint32_t eax) {
  Registers r;
  r.gpr[0] = eax;
  return r;
}

// The stops of a run: software interrupts past the instruction, the rest at it.
const StopRow stopRows[] = {
    // clang-format off
    {"int 21h",             {0xCD, 0x21},                   {},                  Stop::Kind::softwareInterrupt, 0x21, 0x102},
    {"div by 0",            {0xF6, 0xF3},                   withEax(0x1234),     Stop::Kind::exception,         0,    0x100},
    {"hlt",                 {0xF4},                         {},                  Stop::Kind::halted,            0,    0x101},
    {"fninit",              {0xDB, 0xE3},                   {},                  Stop::Kind::unsupported,       0,    0x100},
    {"fld qword [bx]",      {0xDD, 0x07},                   {},                  Stop::Kind::unsupported,       0,    0x100},
    {"lgdt [bx]",           {0x0F, 0x01, 0x17},             {},                  Stop::Kind::unsupported,       0,    0x100},
    {"mov cr0,eax",         {0x0F, 0x22, 0xC0},             {},                  Stop::Kind::unsupported,       0,    0x100},
    {"mov eax,[0xfffe]",    {0x66, 0xA1, 0xFE, 0xFF},       {},                  Stop::Kind::exception,         13,   0x100},
    {"mov ax,[0xffff]",     {0x8B, 0x06, 0xFF, 0xFF},       {},                  Stop::Kind::exception,         13,   0x100},
    {"mov ax,[eax]",        {0x67, 0x8B, 0x00},             withEax(0x10000),    Stop::Kind::exception,         13,   0x100},
    {"jmp dword past",      {0x66, 0xE9, 0, 0, 1, 0},       {},                  Stop::Kind::exception,         13,   0x100},
    // The oracle runs these as a later processor does.
    {"salc",                {0xD6},                         {},                  Stop::Kind::exception,         6,    0x100},
    {"cpuid",               {0x0F, 0xA2},                   {},                  Stop::Kind::exception,         6,    0x100},
    {"bswap eax",           {0x0F, 0xC8},                   {},                  Stop::Kind::exception,         6,    0x100},
    {"cmovz ax,bx",         {0x0F, 0x44, 0xC3},             {},                  Stop::Kind::exception,         6,    0x100},
    {"xadd ax,bx",          {0x0F, 0xC1, 0xD8},             {},                  Stop::Kind::exception,         6,    0x100},
    {"cmpxchg ax,bx",       {0x0F, 0xB1, 0xD8},             {},                  Stop::Kind::exception,         6,    0x100},
    {"lar ax,bx",           {0x0F, 0x02, 0xC3},             {},                  Stop::Kind::exception,         6,    0x100},
    // clang-format on
};

TEST_F(Cpu, StopsAreReportedWithTheirVectorAndIp) {
  for (const StopRow& row : stopRows) {
    SCOPED_TRACE(row.name);
    load(row.code, row.registers);
    Registers before = engine.registers();
    Stop stop = cpu().run(1);
    EXPECT_EQ(static_cast<int>(stop.kind), static_cast<int>(row.kind));
    EXPECT_EQ(stop.vector, row.vector);
    EXPECT_EQ(cpu().ip(), row.ipAfter);
    Registers after = engine.registers();
    after.eip = before.eip;
    bool changesNothing = row.kind != Stop::Kind::softwareInterrupt && row.kind != Stop::Kind::halted;
    if (changesNothing) {
      EXPECT_EQ(after, before);
    }
  }
}

struct Word {
  uint32_t address;
  uint16_t value;
};

struct ResultRow {
  const char* name;
  std::vector<uint8_t> code;
  uint64_t instructions;
  Registers before;
  std::vector<Word> memory;  // before the run
  uint32_t ax, axMask, flags, flagMask;
  uint16_t cs, ip;  // after
  Word stored;      // after; address 0: none
};

Registers withEaxFlags(uint32_t eax, uint32_t flags) {
  Registers r = withEax(eax);
  r.flags = flags;
  return r;
}

Registers withEsp(uint32_t esp) {
  Registers r;
  r.gpr[4] = esp;
  return r;
}

// The 80386's documented results where unicorn, as a later processor or by
// a fault of its own, differs; the random comparison leaves these cases out.
const ResultRow resultRows[] = {
    // clang-format off
    // AAA adds 6 to AL alone and one to AH, with no carry out of AL.
    {"aaa al=fa",         {0x37},                   1, withEaxFlags(0x00FA, 0x02), {}, 0x0100, 0xFFFF, 0x11, 0x11, 0x1000, 0x101, {}},
    // AAS takes 6 from AL alone and one from AH.
    {"aas al=03 af",      {0x3F},                   1, withEaxFlags(0x0203, 0x12), {}, 0x010D, 0xFFFF, 0x11, 0x11, 0x1000, 0x101, {}},
    // BSF and BSR of zero set ZF; the destination is undefined.
    {"bsf ax,bx zero",    {0x0F, 0xBC, 0xC3},       1, withEaxFlags(0x1234, 0x02), {}, 0, 0, 0x40, 0x40, 0x1000, 0x103, {}},
    {"bsr ax,bx zero",    {0x0F, 0xBD, 0xC3},       1, withEaxFlags(0x1234, 0x02), {}, 0, 0, 0x40, 0x40, 0x1000, 0x103, {}},
    // POPFD sets neither AC nor ID, which the 80386 does not have.
    {"popfd ones",        {0x6A, 0xFF, 0x6A, 0xFF, 0x66, 0x9D}, 3, withEax(0), {}, 0, 0, 0x7FD7, 0x24FFFF, 0x1000, 0x106, {}},
    // RETF with SP at FFFEh takes CS from SS:0000, SP having wrapped.
    {"retf sp=fffe",      {0xCB},                   1, withEsp(0xFFFE), {{0x1FFFE, 0x0200}, {0x10000, 0x3000}}, 0, 0, 0, 0, 0x3000, 0x200, {}},
    // POP r/m addressed by ESP takes ESP after the pop, SP wrapped to 0.
    {"pop [esp+0x10]",    {0x67, 0x8F, 0x44, 0x24, 0x10}, 1, withEsp(0xFFFE), {{0x1FFFE, 0x1234}}, 0, 0, 0, 0, 0x1000, 0x105, {0x10010, 0x1234}},
    // RCL into the page of its own code rotates CF in as it was.
    {"rcl [0x200],7 cf",  {0xC1, 0x16, 0x00, 0x02, 0x07}, 1, withEaxFlags(0, 0x03), {{0x10200, 0xC86A}}, 0, 0, 0, 0x01, 0x1000, 0x105, {0x10200, 0x3572}},
    // clang-format on
};

TEST_F(Cpu, The80386ResultsWhereTheOracleDiffers) {
  for (const ResultRow& row : resultRows) {
    SCOPED_TRACE(row.name);
    for (const Word& w : row.memory) engine.write(w.address, &w.value, 2);
    load(row.code, row.before);
    EXPECT_EQ(cpu().run(row.instructions).kind, Stop::Kind::budgetSpent);
    EXPECT_EQ(cpu().gpr(Gpr::eax) & row.axMask, row.ax);
    EXPECT_EQ(cpu().flags() & row.flagMask, row.flags);
    EXPECT_EQ(cpu().seg(runner::cpu::Seg::cs), row.cs);
    EXPECT_EQ(cpu().ip(), row.ip);
    uint16_t word = 0;
    if (row.stored.address) engine.read(row.stored.address, &word, 2);
    EXPECT_EQ(word, row.stored.value);
  }
}

}  // namespace
}  // namespace cputest
