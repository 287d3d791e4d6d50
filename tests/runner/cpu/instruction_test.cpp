// The processor's instructions, hand-written: results and flags of single
// instructions, the stops, and what the run loop promises (exact budgets,
// breakpoints, watches, code that changes under the decode cache).
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "runner/cpu/processor.h"

namespace {

using namespace runner::cpu;

constexpr uint32_t C = flag::carry, P = flag::parity, A = flag::adjust, Z = flag::zero, S = flag::sign,
                   O = flag::overflow;
// The full mask, for rows where the instruction defines all six flags. The xor row takes A out of
// it, since logical operations leave AF undefined.
constexpr uint32_t arithmetic = C | P | A | Z | S | O;

// Reads give the low byte of the port number and writes are dropped, so port accesses need no
// device and have a repeatable result.
struct NoPorts : PortBus {
  uint8_t in8(uint16_t port) override { return static_cast<uint8_t>(port); }
  void out8(uint16_t, uint8_t) override {}
};

// A program at 1000:0100, every segment 1000h, SP FFFEh.
class Machine : public testing::Test {
protected:
  // Segment 1000h times 16, the linear address of offset 0. Memory, breakpoints and watches take
  // linear addresses, while IP and the registers hold offsets.
  static constexpr uint32_t base = 0x10000;

  // Puts the code in place and points the segments, IP and SP at it. The other general registers,
  // the flags and the rest of memory keep what they had, so a test that loads several programs in
  // turn must set whatever its next one depends on.
  void load(std::vector<uint8_t> code, uint16_t at = 0x100) {
    memory.write(base + at, code.data(), code.size());
    for (Seg s : {Seg::es, Seg::cs, Seg::ss, Seg::ds}) cpu.setSeg(s, 0x1000);
    cpu.setIp(at);
    cpu.setGpr(Gpr::esp, 0xFFFE);
  }

  // Declared ahead of the processor because members are constructed in declaration order and cpu
  // is built from both. GoogleTest makes a new fixture for each test, so nothing carries over
  // between tests, only between the rows of one.
  Memory memory;
  NoPorts ports;
  Processor cpu{memory, ports};
};

// The order is that of the register encoding (0 to 3), not alphabetical, so a row's third number
// is DX and its fourth BX. Numbers a row leaves out are zero.
struct Registers {
  uint32_t eax = 0, ecx = 0, edx = 0, ebx = 0;
};

// One program with its state before and after. The code has no closing HLT, so steps must be
// exact.
struct ResultRow {
  const char* name;
  std::vector<uint8_t> code;
  // Counts executed instructions, including a leading STC (F9h) that sets the carry. The loop row
  // needs 7: one mov, then inc and loop three times each. The jl row needs 3, as the taken jump
  // skips both inc cx.
  uint64_t steps;
  Registers in;
  uint32_t flagsIn;
  // Compared over the full 32 bits, so a 16-bit operation that disturbed the upper half would fail
  // its row.
  Registers out;
  // Only flags in the mask are compared, and flags gives their expected values. With a mask of 0
  // the flags are not checked, as for div, which leaves them undefined.
  uint32_t flagMask, flags;
};

// clang-format off
const ResultRow resultRows[] = {
  {"add ax,bx overflows",        {0x01, 0xD8},             1, {0x7FFF, 0, 0, 1},      0, {0x8000, 0, 0, 1},      arithmetic, O | S | A | P},
  {"sub al,bl borrows",          {0x28, 0xD8},             1, {0x10, 0, 0, 0x20},     0, {0xF0, 0, 0, 0x20},     arithmetic, C | S | P},
  {"inc keeps the carry",        {0xF9, 0x40},             2, {0xFFFF},               0, {0},                    arithmetic, C | Z | A | P},
  {"dec 8000h overflows",        {0x48},                   1, {0x8000},               0, {0x7FFF},               arithmetic, O | A | P},
  {"adc adds the carry",         {0xF9, 0x11, 0xD8},       2, {0xFFFF},               0, {0},                    arithmetic, C | Z | A | P},
  {"sbb takes the borrow",       {0xF9, 0x19, 0xD8},       2, {0},                    0, {0xFFFF},               arithmetic, C | S | A | P},
  {"neg 0 clears the carry",     {0xF7, 0xD8},             1, {0},                    C, {0},                    arithmetic, Z | P},
  {"neg 8000h overflows",        {0xF7, 0xD8},             1, {0x8000},               0, {0x8000},               arithmetic, C | O | S | P},
  {"xor clears CF and OF",       {0x31, 0xC0},             1, {0x1234},               C | O, {0},                arithmetic & ~A, Z | P},
  {"add eax,ebx with 66h",       {0x66, 0x01, 0xD8},       1, {0xFFFFFFFF, 0, 0, 1},  0, {0, 0, 0, 1},         C | Z, C | Z},
  {"shl count masked to 5 bits", {0xD3, 0xE0},             1, {0x8001, 33},           0, {0x0002, 33},           C | O, C | O},
  {"shr OF from the top bit",    {0xD1, 0xE8},             1, {0x8001},               0, {0x4000},               C | O | S | Z, C | O},
  {"sar keeps the sign",         {0xD1, 0xF8},             1, {0x8001},               0, {0xC000},               C | O | S, C | S},
  {"rol al,9 rotates by 1",      {0xC0, 0xC0, 0x09},       1, {0x81},                 0, {0x03},                 C | O, C | O},
  {"rcl through the carry",      {0xF9, 0xD0, 0xD0},       2, {0x80},                 0, {0x01},                 C | O, C | O},
  {"rcr ax,17 rotates nothing",  {0xC1, 0xD8, 0x11},       1, {0x1234},               C, {0x1234},               C | O, C},
  {"shld ax,bx,4",               {0x0F, 0xA4, 0xD8, 0x04}, 1, {0x1234, 0, 0, 0xABCD}, 0, {0x234A, 0, 0, 0xABCD}, C, C},
  {"mul bl into ah",             {0xF6, 0xE3},             1, {0x80, 0, 0, 2},        0, {0x0100, 0, 0, 2},      C | O, C | O},
  {"imul ax,bx,-3 fits",         {0x6B, 0xC3, 0xFD},       1, {0, 0, 0, 0x1000},      C | O, {0xD000, 0, 0, 0x1000}, C | O, 0},
  {"div bx of dx:ax",            {0xF7, 0xF3},             1, {0, 0, 1, 3},           0, {0x5555, 0, 1, 3},      0, 0},
  {"idiv bl of -7",              {0xF6, 0xFB},             1, {0xFFF9, 0, 0, 2},      0, {0xFFFD, 0, 0, 2},      0, 0},
  {"daa past 99h",               {0x27},                   1, {0x9A},                 0, {0x00},                 C | A | Z | S | P, C | A | Z | P},
  {"das of 0Ah",                 {0x2F},                   1, {0x0A},                 0, {0x04},                 C | A | Z | S | P, A},
  {"aam splits al",              {0xD4, 0x0A},             1, {0x3F},                 0, {0x0603},               Z | S | P, P},
  {"aad joins ah and al",        {0xD5, 0x0A},             1, {0x0603},               0, {0x003F},               Z | S, 0},
  {"cwde",                       {0x66, 0x98},             1, {0x8000},               0, {0xFFFF8000},           0, 0},
  {"cdq",                        {0x66, 0x99},             1, {0x80000000},           0, {0x80000000, 0, 0xFFFFFFFF}, 0, 0},
  {"bsf finds the low bit",      {0x0F, 0xBC, 0xC3},       1, {0, 0, 0, 0x50},        Z, {4, 0, 0, 0x50},        Z, 0},
  {"bts offset modulo width",    {0x0F, 0xAB, 0xD8},       1, {0x8, 0, 0, 0x13},      0, {0x8, 0, 0, 0x13},      C, C},
  {"btr clears the bit",         {0x0F, 0xBA, 0xF0, 0x03}, 1, {0xF},                  0, {0x7},                  C, C},
  {"setc",                       {0xF9, 0x0F, 0x92, 0xC0}, 2, {0x1200},               0, {0x1201},               0, 0},
  {"movsx ax,bl",                {0x0F, 0xBE, 0xC3},       1, {0, 0, 0, 0x80},        0, {0xFF80, 0, 0, 0x80},   0, 0},
  {"movzx eax,bx",               {0x66, 0x0F, 0xB7, 0xC3}, 1, {0xFFFFFFFF, 0, 0, 0xFFFF}, 0, {0xFFFF, 0, 0, 0xFFFF}, 0, 0},
  {"lea wraps at 16 bits",       {0x8D, 0x47, 0xFF},       1, {0},                    0, {0xFFFF},               0, 0},
  {"lea with SIB",               {0x67, 0x8D, 0x04, 0x4B}, 1, {0, 0x10, 0, 0x100},    0, {0x120, 0x10, 0, 0x100}, 0, 0},
  {"xchg ax,bx",                 {0x93},                   1, {1, 0, 0, 2},           0, {2, 0, 0, 1},           0, 0},
  {"lahf",                       {0x9F},                   1, {0},                    0xD5, {0xD700},            0, 0},
  {"cmp then jl taken",          {0x39, 0xD8, 0x7C, 0x02, 0x41, 0x41, 0x42}, 3, {0xFFFF, 0, 0, 1}, 0, {0xFFFF, 0, 1, 1}, 0, 0},
  {"loop counts cx down",        {0xB9, 0x03, 0x00, 0x40, 0xE2, 0xFD}, 7, {0}, 0, {3, 0},                     0, 0},
};
// clang-format on

TEST_F(Machine, InstructionsGiveTheirResultsAndFlags) {
  for (const ResultRow& row : resultRows) {
    SCOPED_TRACE(row.name);
    // Rows share one processor and one load address, so each program overwrites the last. Code
    // decoded for the previous row must not survive this.
    load(row.code);
    const uint32_t in[] = {row.in.eax, row.in.ecx, row.in.edx, row.in.ebx};
    // Relies on Gpr numbering eax, ecx, edx and ebx as 0 to 3, the order of the array above.
    for (unsigned r = 0; r < 4; ++r) cpu.setGpr(static_cast<Gpr>(r), in[r]);
    cpu.setFlags(row.flagsIn);
    // Ending on the budget shows that no fault or other stop cut the program short.
    EXPECT_EQ(cpu.run(row.steps).kind, Stop::Kind::budgetSpent);
    EXPECT_EQ(cpu.gpr(Gpr::eax), row.out.eax);
    EXPECT_EQ(cpu.gpr(Gpr::ecx), row.out.ecx);
    EXPECT_EQ(cpu.gpr(Gpr::edx), row.out.edx);
    EXPECT_EQ(cpu.gpr(Gpr::ebx), row.out.ebx);
    EXPECT_EQ(cpu.flags() & row.flagMask, row.flags);
  }
}

// One program whose first instruction ends the run. ip tells the two groups apart: interrupts and
// HLT leave it past the instruction, while exceptions and unsupported opcodes leave it at 0x100,
// on the instruction itself.
struct StopRow {
  const char* name;
  std::vector<uint8_t> code;
  uint32_t ebx, ebp, flags;
  Stop::Kind kind;
  // The interrupt or exception number; 0 for halted and unsupported, which have none. The divide
  // error's number is also 0, so the kind has to be checked with it.
  uint8_t vector;
  uint16_t ip;
};

// clang-format off
const StopRow stopRows[] = {
  {"int 21h past it",          {0xCD, 0x21},             0, 0, 0, Stop::Kind::softwareInterrupt, 0x21, 0x102},
  {"int3",                     {0xCC},                   0, 0, 0, Stop::Kind::softwareInterrupt, 3,    0x101},
  {"into with OF",             {0xCE},                   0, 0, O, Stop::Kind::softwareInterrupt, 4,    0x101},
  {"hlt past it",              {0xF4},                   0, 0, 0, Stop::Kind::halted,            0,    0x101},
  {"div by zero at it",        {0xF7, 0xF3},             0, 0, 0, Stop::Kind::exception,         0,    0x100},
  {"aam 0",                    {0xD4, 0x00},             0, 0, 0, Stop::Kind::exception,         0,    0x100},
  {"undefined 0F 0B",          {0x0F, 0x0B},             0, 0, 0, Stop::Kind::exception,         6,    0x100},
  {"mov cs,ax is undefined",   {0x8E, 0xC8},             0, 0, 0, Stop::Kind::exception,         6,    0x100},
  {"lea of a register",        {0x8D, 0xC0},             0, 0, 0, Stop::Kind::exception,         6,    0x100},
  {"x87",                      {0xD9, 0xC0},             0, 0, 0, Stop::Kind::unsupported,       0,    0x100},
  {"lgdt",                     {0x0F, 0x01, 0x17},       0, 0, 0, Stop::Kind::unsupported,       0,    0x100},
  {"word at FFFFh",            {0x8B, 0x87, 0xFF, 0xFF}, 0, 0, 0, Stop::Kind::exception,         13,   0x100},
  {"stack word at FFFFh",      {0x8B, 0x46, 0xFF},       0, 0, 0, Stop::Kind::exception,         12,   0x100},
  {"32-bit offset past FFFFh", {0x67, 0x8B, 0x03},       0x10000, 0, 0, Stop::Kind::exception,   13,   0x100},
  {"bound outside",            {0x62, 0x1E, 0x00, 0x02}, 0x0006, 0, 0, Stop::Kind::exception,    5,    0x100},
};
// clang-format on

TEST_F(Machine, StopsCarryTheirVectorAndIp) {
  // Written once for all rows, as load only touches the bytes at 0x100. BOUND compares signed
  // words, so BX = 6 lies above the upper limit 5 and raises vector 5.
  memory.write16(base + 0x200, 0xFFFF);  // BOUND's pair: -1 ..
  memory.write16(base + 0x202, 5);       // .. 5
  for (const StopRow& row : stopRows) {
    SCOPED_TRACE(row.name);
    load(row.code);
    cpu.setGpr(Gpr::ebx, row.ebx);
    // With BP = 0, [bp-1] addresses FFFFh through SS, so the word crosses the segment's end as a
    // stack fault (12), where the same access through DS gives 13.
    cpu.setGpr(Gpr::ebp, row.ebp);
    cpu.setFlags(row.flags);
    // The count runs on across rows, so only the difference says what this row retired.
    uint64_t before = cpu.retired();
    Stop stop = cpu.run(10);
    EXPECT_EQ(static_cast<int>(stop.kind), static_cast<int>(row.kind));
    EXPECT_EQ(stop.vector, row.vector);
    EXPECT_EQ(cpu.ip(), row.ip);
    // An interrupt instruction or HLT has finished when the run stops and counts as retired. A
    // faulting or unsupported one has not and must leave the count alone.
    bool completes = row.kind == Stop::Kind::softwareInterrupt || row.kind == Stop::Kind::halted;
    EXPECT_EQ(cpu.retired() - before, completes ? 1u : 0u);
  }
}

TEST_F(Machine, IpWrapsAtTheEndOfTheSegment) {
  // Only the opcode fits at FFFFh. Its operand comes from offsets 0 and 1 of the same segment, not
  // from the linear bytes after it, and the inc ax at offset 2 makes 1234h into 1235h and leaves
  // IP at 3.
  load({0xB8}, 0xFFFF);  // mov ax,imm16 with its operand at 0000h
  memory.write(base, std::vector<uint8_t>{0x34, 0x12, 0x40}.data(), 3);
  EXPECT_EQ(cpu.run(2).kind, Stop::Kind::budgetSpent);
  EXPECT_EQ(cpu.gpr(Gpr::eax), 0x1235u);
  EXPECT_EQ(cpu.ip(), 3);
}

TEST_F(Machine, PushSpPushesTheValueBeforeThePush) {
  // From the 80286 on, PUSH SP stores the old value, here FFFEh at FFFCh; the 8086 stored the
  // decremented one.
  load({0x54});
  cpu.run(1);
  EXPECT_EQ(memory.read16(base + 0xFFFC), 0xFFFE);
}

TEST_F(Machine, FarCallRetfAndIretRestoreWhatTheyPushed) {
  // The call is five bytes long, so it pushes CS = 1000h at FFFCh and the return offset 0105h at
  // FFFAh, where the hlt stands.
  load({0x9A, 0x00, 0x00, 0x00, 0x20, 0xF4});  // call 2000:0000; hlt
  memory.write8(0x20000, 0xCF);                // iret, after pushf-like frame below
  memory.write16(base + 0xFFFC, 0);            // not read: call pushes over it
  cpu.run(1);
  EXPECT_EQ(cpu.seg(Seg::cs), 0x2000);
  EXPECT_EQ(cpu.gpr(Gpr::esp), 0xFFFAu);
  // Turn the far return frame into an IRET frame: flags with every bit set.
  memory.write16(base + 0xFFFE, 0xFFFF);
  // IRET pops IP from FFFAh, CS from FFFCh and the flags from FFFEh, the word just written. It
  // lands on the hlt at 0x105, which leaves IP at 0x106. Of the FFFFh popped, bits 3, 5 and 15
  // read back clear, giving 7FD7h.
  cpu.setGpr(Gpr::esp, 0xFFFA);
  EXPECT_EQ(cpu.run(10).kind, Stop::Kind::halted);
  EXPECT_EQ(cpu.ip(), 0x106);
  EXPECT_EQ(cpu.seg(Seg::cs), 0x1000);
  EXPECT_EQ(cpu.flags(), 0x7FD7u);  // bit 15 stays clear, bit 1 set, IOPL and NT writable
}

TEST_F(Machine, EnterBuildsANestedFrame) {
  // The old BP goes to FFFCh, which becomes the new frame pointer. Level 2 then copies one pointer
  // from the outer frame, at 1234h - 2, to FFFAh and pushes the new frame pointer at FFF8h. Taking
  // off the 4 bytes of locals leaves SP at FFF4h.
  load({0xC8, 0x04, 0x00, 0x02});  // enter 4,2
  cpu.setGpr(Gpr::ebp, 0x1234);
  memory.write16(base + 0x1232, 0xBEEF);
  cpu.run(1);
  EXPECT_EQ(memory.read16(base + 0xFFFC), 0x1234);
  EXPECT_EQ(memory.read16(base + 0xFFFA), 0xBEEF);
  EXPECT_EQ(memory.read16(base + 0xFFF8), 0xFFFC);
  EXPECT_EQ(cpu.gpr(Gpr::ebp), 0xFFFCu);
  EXPECT_EQ(cpu.gpr(Gpr::esp), 0xFFF4u);
}

// A store into the next instruction of the same block takes effect at once.
TEST_F(Machine, StoreIntoTheNextInstructionRunsTheNewOne) {
  // The store is five bytes long, so offset 0x107 is the inc ax after the two nops. Had the block
  // run on as first decoded, AX would be 1 and DX 0.
  load({0xC6, 0x06, 0x07, 0x01, 0x42, 0x90, 0x90, 0x40, 0xF4});  // mov byte [0x107],inc dx; nop; nop; inc ax; hlt
  EXPECT_EQ(cpu.run(100).kind, Stop::Kind::halted);
  EXPECT_EQ(cpu.gpr(Gpr::eax), 0u);
  EXPECT_EQ(cpu.gpr(Gpr::edx), 1u);
}

TEST_F(Machine, RepMovsbOverItsOwnCode) {
  // mov si,0x200; mov di,0x10D; mov cx,3; cld; rep movsb; nop; then inc ax; inc ax; int3
  load({0xBE, 0x00, 0x02, 0xBF, 0x0D, 0x01, 0xB9, 0x03, 0x00, 0xFC, 0xF3, 0xA4, 0x90, 0x40, 0x40, 0xCC});
  // These land on 0x10D to 0x10F, over both inc ax and the int3. The kind of stop therefore shows
  // whether the last byte was seen: halted for the new code, a software interrupt for the old.
  memory.write(base + 0x200, std::vector<uint8_t>{0x42, 0x42, 0xF4}.data(), 3);  // inc dx; inc dx; hlt
  EXPECT_EQ(cpu.run(100).kind, Stop::Kind::halted);
  EXPECT_EQ(cpu.gpr(Gpr::edx), 2u);
  EXPECT_EQ(cpu.gpr(Gpr::eax), 0u);
}

TEST_F(Machine, MachineWritesDropDecodedCode) {
  load({0x40, 0xF4});
  cpu.run(10);
  // Changes the code from outside the processor, through Memory, after it has been run. The second
  // run must execute inc dx, so AX stays at 1 from the first.
  memory.write8(base + 0x100, 0x42);
  cpu.setIp(0x100);
  cpu.run(10);
  EXPECT_EQ(cpu.gpr(Gpr::eax), 1u);
  EXPECT_EQ(cpu.gpr(Gpr::edx), 1u);
}

// DI is one byte above SI, so each element written is source for a later one. For the movsw row,
// the first word 11 22 lands on 301h and makes the second, read from 302h, 22 44 instead of 33 44.
// A block copy that reads everything first would differ.
struct CopyRow {
  const char* name;
  std::vector<uint8_t> code;  // run once with SI=300h, DI=301h, CX=count
  uint16_t count;
  std::vector<uint8_t> after;  // from 300h
};

// Overlapping forward copies as the element-by-element definition has them.
const CopyRow copyRows[] = {
    {"rep movsb replicates", {0xF3, 0xA4}, 4, {0x11, 0x11, 0x11, 0x11, 0x11, 0x66}},
    {"rep movsw by words", {0xF3, 0xA5}, 2, {0x11, 0x11, 0x22, 0x22, 0x44, 0x66}},
    {"rep stosb fills", {0xF3, 0xAA}, 3, {0x11, 0xAB, 0xAB, 0xAB, 0x55, 0x66}},
};

TEST_F(Machine, RepeatedStringsOverlapAsDefined) {
  for (const CopyRow& row : copyRows) {
    SCOPED_TRACE(row.name);
    load(row.code);
    memory.write(base + 0x300, std::vector<uint8_t>{0x11, 0x22, 0x33, 0x44, 0x55, 0x66}.data(), 6);
    cpu.setGpr(Gpr::esi, 0x300);
    cpu.setGpr(Gpr::edi, 0x301);
    cpu.setGpr(Gpr::ecx, row.count);
    cpu.setGpr(Gpr::eax, 0xAB);
    // A repeated string instruction counts as one instruction however many elements it moves, so a
    // budget of 1 completes it.
    cpu.run(1);
    std::vector<uint8_t> got(6);
    memory.read(base + 0x300, got.data(), 6);
    EXPECT_EQ(got, row.after);
    EXPECT_EQ(cpu.gpr(Gpr::ecx), 0u);
  }
}

TEST_F(Machine, RepneScasbStopsAtTheMatch) {
  load({0xF2, 0xAE});
  // The length is explicit because the text holds a zero byte, which is what AL, never set here,
  // searches for. It is the fourth byte: CX drops from 10 to 6 and DI ends one past the match.
  memory.write(base + 0x300, "abc\0xyz", 7);
  cpu.setGpr(Gpr::edi, 0x300);
  cpu.setGpr(Gpr::ecx, 10);
  cpu.run(1);
  EXPECT_EQ(cpu.gpr(Gpr::ecx), 6u);
  EXPECT_EQ(cpu.gpr(Gpr::edi), 0x304u);
  EXPECT_TRUE(cpu.flags() & Z);
}

// mov cx,10; l: inc ax; dec cx; jnz l; hlt — 32 instructions in all.
const std::vector<uint8_t> countingLoop = {0xB9, 0x0A, 0x00, 0x40, 0x49, 0x75, 0xFC, 0xF4};

TEST_F(Machine, RunStopsAfterExactlyTheBudgetAsSteppingDoes) {
  // One mov, ten rounds of three and the hlt make 32, so the budgets end at each point of the
  // loop, including the middle of a decoded block.
  for (uint64_t budget = 0; budget <= 32; ++budget) {
    SCOPED_TRACE(budget);
    Memory m1, m2;
    Processor whole(m1, ports), stepped(m2, ports);
    for (auto [m, c] : {std::pair{&m1, &whole}, std::pair{&m2, &stepped}}) {
      m->write(0x100, countingLoop.data(), countingLoop.size());
      // Segments are not set here: the code lies at linear 0x100, so CS must start out with base
      // 0.
      c->setIp(0x100);
    }
    Stop stop = whole.run(budget);
    for (uint64_t i = 0; i < budget; ++i) stepped.step();
    // At 32 the last instruction within the budget is the hlt, and halting is reported ahead of
    // the spent budget.
    EXPECT_EQ(stop.kind, budget == 32 ? Stop::Kind::halted : Stop::Kind::budgetSpent);
    EXPECT_EQ(whole.retired(), budget);
    EXPECT_EQ(whole.ip(), stepped.ip());
    EXPECT_EQ(whole.gpr(Gpr::eax), stepped.gpr(Gpr::eax));
    EXPECT_EQ(whole.gpr(Gpr::ecx), stepped.gpr(Gpr::ecx));
  }
}

TEST_F(Machine, BreakpointStopsBeforeAndStepGoesOver) {
  load(countingLoop);
  cpu.setBreakpoint(base + 0x104, true);  // dec cx
  Stop stop = cpu.run(100);
  EXPECT_EQ(stop.kind, Stop::Kind::breakpoint);
  EXPECT_EQ(cpu.ip(), 0x104);
  EXPECT_EQ(cpu.retired(), 2u);
  // Running again from the breakpoint stops at once without retiring anything; only step gets past
  // it.
  EXPECT_EQ(cpu.run(100).kind, Stop::Kind::breakpoint);
  EXPECT_EQ(cpu.retired(), 2u);
  cpu.step();
  EXPECT_EQ(cpu.gpr(Gpr::ecx), 9u);
  cpu.clearBreakpoints();
  EXPECT_EQ(cpu.run(100).kind, Stop::Kind::halted);
  EXPECT_EQ(cpu.retired(), 32u);
}

TEST_F(Machine, WatchesStopAfterTheInstructionWithTheAddress) {
  load({0xA1, 0x01, 0x02, 0xFF, 0x06, 0x00, 0x02, 0xF4});  // mov ax,[0x201]; inc word [0x200]; hlt
  // The word read at 0x201 covers 0x201 and 0x202. The stop gives 0x202, the first byte inside the
  // watched range, not where the access began. The read of 0x201 must not set off the write watch
  // below.
  int reads = cpu.addWatch(base + 0x202, base + 0x203, WatchKind::reads);
  int writes = cpu.addWatch(base + 0x200, base + 0x201, WatchKind::writes);
  Stop stop = cpu.run(100);
  EXPECT_EQ(stop.kind, Stop::Kind::watch);
  EXPECT_EQ(stop.address, base + 0x202);
  EXPECT_EQ(cpu.ip(), 0x103);
  stop = cpu.run(100);
  EXPECT_EQ(stop.kind, Stop::Kind::watch);
  EXPECT_EQ(stop.address, base + 0x200);
  EXPECT_EQ(cpu.ip(), 0x107);
  cpu.removeWatch(reads);
  cpu.removeWatch(writes);
  EXPECT_EQ(cpu.run(100).kind, Stop::Kind::halted);
}

TEST_F(Machine, RequestStopEndsTheNextRunBeforeAnything) {
  load({0xEB, 0xFE});  // jmp $
  // Made while nothing runs, the request has to wait for the next run and then be used up, so that
  // the run after it goes on. If it were lost, the jump to itself would keep the unlimited run
  // going.
  cpu.requestStop();
  EXPECT_EQ(cpu.run(UINT64_MAX).kind, Stop::Kind::stopRequested);
  EXPECT_EQ(cpu.retired(), 0u);
  EXPECT_EQ(cpu.run(1000).kind, Stop::Kind::budgetSpent);
  EXPECT_EQ(cpu.retired(), 1000u);
}

}  // namespace
