// Compiled flow statements run in the DOS machine: calls return, procedures
// are jumped over, and the conditional jumps test the flags they name.
#include <gtest/gtest.h>

#include "tests/compiler/support/compile_run.h"
#include "tests/runner/support/test_machine.h"

namespace {

using kctest::source;

// Runs the compiled program; its exit code is AL at KONIEC.
uint8_t runForExitCode(const std::vector<std::string>& lines) {
  auto compiled = kctest::compileSource(source(lines));
  EXPECT_EQ(compiled.exitCode, 0) << compiled.printed;
  runnertest::DosMachine machine;
  auto run = machine.run(compiled.com);
  EXPECT_TRUE(run.exited) << run.fault;
  return run.exitCode;
}

const std::string movAl = "# $B0,";  // mov al,nn

TEST(FlowRun, ProcedureIsSkippedAndCalled) {
  EXPECT_EQ(
      runForExitCode({movAl + "1", "PROCEDURA DODAJ()", "# $04,$10", "KONIEC DODAJ()", "DODAJ()", "DODAJ()", "KONIEC"}),
      0x21);
}

TEST(FlowRun, EarlyReturnAndForwardCall) {
  EXPECT_EQ(runForExitCode(
                {movAl + "0", "P()", "KONIEC", "PROCEDURA P()", movAl + "5", "KONIEC P()", movAl + "9", "KONIEC P()"}),
            5);
}

TEST(FlowRun, LoopWithBackwardJump) {
  // mov cl,5; :PETLA inc al; dec cl; jne :PETLA
  EXPECT_EQ(runForExitCode({movAl + "0", "# $B1,5", ":PETLA", "# $FE,$C0", "# $FE,$C9", "<>SKOK :PETLA", "KONIEC"}), 5);
}

struct JumpCase {
  const char* jump;
  const char* compare;  // cmp al,nn after mov al,5
  bool taken;
};

TEST(FlowRun, ConditionalJumpsFollowTheUnsignedFlags) {
  const JumpCase cases[] = {
      // clang-format off
      {"&SKOK", "5", true},   {"&SKOK", "6", false},  {"<>SKOK", "6", true},  {"<>SKOK", "5", false},
      {"<SKOK", "6", true},   {"<SKOK", "5", false},  {">SKOK", "4", true},   {">SKOK", "5", false},
      {"<&SKOK", "5", true},  {"<&SKOK", "4", false}, {">&SKOK", "5", true},  {">&SKOK", "6", false},
      // clang-format on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.jump) + " after cmp 5," + c.compare);
    uint8_t code = runForExitCode({movAl + "5", std::string("# $3C,") + c.compare, std::string(c.jump) + " :TAK",
                                   movAl + "0", "KONIEC", ":TAK", movAl + "1", "KONIEC"});
    EXPECT_EQ(code, c.taken ? 1 : 0);
  }
}

TEST(FlowRun, FlagWords) {
  // C+ then adc al,0 adds the carry; C- adds nothing.
  EXPECT_EQ(runForExitCode({movAl + "0", "C+", "# $14,0", "C-", "# $14,0", "I- I+ D+ D- KONIEC"}), 1);
}

}  // namespace
