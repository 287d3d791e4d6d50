// The processor against unicorn: random single instructions and streams,
// the stops both report alike, and divide faults. (Where unicorn does
// otherwise than the 80386, processor_test.cpp holds the 80386's results.)
#include <gtest/gtest.h>

#include "tests/runner/cpu/differential.h"
#include "tests/runner/cpu/mismatch_log.h"
#include "tests/runner/cpu/processor_engine.h"
#include "tests/runner/cpu/unicorn_engine.h"

namespace cputest {
namespace {

constexpr int singles = 24000, streams = 4000;
constexpr const char* mismatchFile = "/tmp/cpu_mismatches.txt";

class Oracle : public ::testing::Test {
protected:
  ProcessorEngine ours;
  UnicornEngine oracle;
  Differential differential{ours, oracle, 1};
};

TEST_F(Oracle, RandomInstructionsAndStreamsMatch) {
  MismatchLog log(mismatchFile);
  Random random(20270104);
  int verdicts[4] = {};
  for (int i = 0; i < singles + streams; ++i) {
    Case c = i < singles ? randomSingle(random) : randomStream(random);
    Verdict v = differential.check(c);
    ++verdicts[static_cast<int>(v)];
    if (v == Verdict::differs) log.add(c, differential);
  }
  int compared = verdicts[0] + verdicts[1];
  EXPECT_EQ(log.count(), 0) << "of " << compared << " cases; by opcode: " << log.summary() << "\none case of each of "
                            << "the first " << MismatchLog::kept << " opcodes is in " << mismatchFile;
  // What is left out must stay the exception: offsets past FFFFh, which
  // fault only in ours, and stores into code that has run.
  EXPECT_GT(compared, (singles + streams) * 6 / 7);
}

struct StopRow {
  const char* name;
  std::vector<uint8_t> code;
  uint32_t eax, ebx, flags;
  Outcome outcome;
  uint16_t ipAfter;  // from 0100h
};

constexpr uint32_t OF = 0x800;

// Both stop here alike: INT n, INT3 and INTO past the instruction, the
// faults at it with nothing changed. BOUND's limits are its own bytes.
const StopRow stopRows[] = {
    // clang-format off
    {"int 21h",            {0xCD, 0x21}, 0x4C00, 0,     0x02,      {Outcome::Kind::interrupt, 0x21}, 0x102},
    {"int3",               {0xCC},       0,      0,     0x02,      {Outcome::Kind::interrupt, 3},    0x101},
    {"into with OF",       {0xCE},       0,      0,     0x02 | OF, {Outcome::Kind::interrupt, 4},    0x101},
    {"into without OF",    {0xCE},       0,      0,     0x02,      {Outcome::Kind::ran, 0},          0x101},
    {"div bl by 0",        {0xF6, 0xF3}, 0x1234, 0,     0x02,      {Outcome::Kind::interrupt, 0},    0x100},
    {"div bl overflow",    {0xF6, 0xF3}, 0x1234, 0x10,  0x02,      {Outcome::Kind::interrupt, 0},    0x100},
    {"idiv bl overflow",   {0xF6, 0xFB}, 0x8000, 0xFF,  0x02,      {Outcome::Kind::interrupt, 0},    0x100},
    {"aam 0",              {0xD4, 0x00}, 0x0F0F, 0,     0x02,      {Outcome::Kind::interrupt, 0},    0x100},
    {"bound below",        {0x62, 0x07}, 0x0700, 0x100, 0x02,      {Outcome::Kind::interrupt, 5},    0x100},
    {"ud2",                {0x0F, 0x0B}, 0,      0,     0x02,      {Outcome::Kind::interrupt, 6},    0x100},
    {"0f ff",              {0x0F, 0xFF}, 0,      0,     0x02,      {Outcome::Kind::interrupt, 6},    0x100},
    {"lock nop",           {0xF0, 0x90}, 0,      0,     0x02,      {Outcome::Kind::interrupt, 6},    0x100},
    {"mov cs,ax",          {0x8E, 0xC8}, 0,      0,     0x02,      {Outcome::Kind::interrupt, 6},    0x100},
    {"lea ax,bx",          {0x8D, 0xC3}, 0,      0,     0x02,      {Outcome::Kind::interrupt, 6},    0x100},
    {"arpl",               {0x63, 0xC0}, 0,      0,     0x02,      {Outcome::Kind::interrupt, 6},    0x100},
    // clang-format on
};

TEST_F(Oracle, StopsMatch) {
  for (const StopRow& row : stopRows) {
    SCOPED_TRACE(row.name);
    Case c;
    c.before.gpr = {row.eax, 0, 0, row.ebx, 0xFFF0, 0, 0, 0};
    c.before.seg = {0x1000, 0x1000, 0x1000, 0x1000, 0x1000, 0x1000};
    c.before.eip = 0x100;
    c.before.flags = row.flags;
    Instruction ins;
    std::copy(row.code.begin(), row.code.end(), ins.bytes.begin());
    ins.length = static_cast<uint8_t>(row.code.size());
    c.instructions = {ins};
    EXPECT_EQ(differential.check(c), Verdict::same)
        << differential.report() << "\nours:   " << describe(differential.sides().ours)
        << "\noracle: " << describe(differential.sides().oracle);
    EXPECT_EQ(describe(differential.sides().oracleOutcome), describe(row.outcome));
    EXPECT_EQ(differential.sides().ours.eip, row.ipAfter);
  }
}

// Every divide and AAM form with a divisor of 0 or a quotient too big: both
// take exception 0 with the state as it was.
TEST_F(Oracle, DivideFaultsLeaveTheStateAsItWas) {
  Random random(4);
  int faults = 0;
  for (int i = 0; i < 2000; ++i) {
    uint16_t opcode = i % 3 == 2 ? 0xD4 : 0xF6 + i % 2;
    Instruction ins = randomInstructionOf(random, opcode);
    if (opcode != 0xD4 && ins.reg < 6) continue;
    if (opcode == 0xD4) ins.bytes[ins.length - 1] = 0;
    Case c = caseOf(random, ins);
    Verdict v = differential.check(c);
    if (v == Verdict::limitFault || v == Verdict::codeOverwritten ||
        !(differential.sides().oracleOutcome == Outcome{Outcome::Kind::interrupt, 0}))
      continue;
    ++faults;
    ASSERT_EQ(v, Verdict::same) << hexBytes(c.code()) << differential.report();
    EXPECT_EQ(describe(differential.sides().ours), describe(c.before)) << hexBytes(c.code());
  }
  EXPECT_GT(faults, 300);
}

}  // namespace
}  // namespace cputest
