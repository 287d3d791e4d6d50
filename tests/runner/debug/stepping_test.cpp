// The stepping engine over Kolcan programs compiled in the test: each row
// is a program, the breakpoints set in it, and the commands given with the
// stop each one must come to.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>

#include "runner/debug/debugger.h"
#include "runner/machine/memory_map.h"
#include "tests/compiler/support/compile_run.h"
#include "tests/runner/support/stepping_host.h"
#include "tests/support/test_files.h"

namespace {

using runner::debug::Debugger;
using runner::debug::DebugStop;
using runner::debug::ProgramTable;
using Kind = DebugStop::Kind;

using TestHost = runnertest::SteppingHost;

// A compiled program with its statement table. Every source line holds one
// statement, so the n-th statement of a file's emitting pass is its line n;
// an include (the record "#" without code) goes on in the next file, from
// its line 1. The variables are declared first, before any text, so they
// lie one after the other at the start of the data area.
struct Compiled {
  std::vector<uint8_t> com;
  ProgramTable table;
};

uint16_t sizeOfVariable(const std::string& name) { return name[0] == '%' ? 2 : 1; }

Compiled compile(const std::vector<std::string>& main, const std::vector<std::string>& include = {}) {
  std::map<std::string, std::string> files{{"T.KCI", kctest::source(main)}};
  if (!include.empty()) files["INC.KCI"] = kctest::source(include);
  auto result = kctest::compileInDir(files, {"T"}, "", "T.COM");
  EXPECT_EQ(result.exitCode, 0) << result.printed;
  Compiled c{result.com, {{"T.KCI", "INC.KCI"}, {}, {}}};
  uint16_t file = 0;
  uint32_t line = 0;
  for (const kc::StatementRecord& r : result.statements) {
    if (r.pass != kc::Pass::Emitting) continue;
    c.table.statements.push_back(
        {file, ++line, static_cast<uint16_t>(0x100 + r.codeBefore), static_cast<uint16_t>(0x100 + r.codeAfter)});
    if (r.word == "#" && r.codeBefore == r.codeAfter) file = 1, line = 0;
  }
  uint16_t data = static_cast<uint16_t>(0x100 + result.statements.back().codeAfter);
  for (const std::string& l : main) {
    if (l.rfind("ZMIENNA ", 0) != 0) continue;
    const std::string name = l.substr(8);
    c.table.variables.push_back({name, data, sizeOfVariable(name)});
    data = static_cast<uint16_t>(data + sizeOfVariable(name));
  }
  return c;
}

// "NAME=value ..." checked against a stop: registers by name, or the
// program's variables; values decimal or $hex.
void expectValues(const std::string& checks, const DebugStop& stop, const Debugger& debugger,
                  const ProgramTable& table) {
  const runner::Registers& r = stop.registers;
  const std::map<std::string, uint16_t> registers{{"AX", r.ax},   {"BX", r.bx},  {"CX", r.cx}, {"DX", r.dx},
                                                  {"SP", r.sp},   {"CS", r.cs},  {"IP", r.ip}, {"AL", r.al()},
                                                  {"CH", r.ch()}, {"CL", r.cl()}};
  std::istringstream words(checks);
  for (std::string word; words >> word;) {
    const size_t eq = word.find('=');
    const std::string name = word.substr(0, eq), text = word.substr(eq + 1);
    const uint16_t expected =
        static_cast<uint16_t>(text[0] == '$' ? std::stoul(text.substr(1), nullptr, 16) : std::stoul(text));
    uint16_t actual = 0;
    if (auto reg = registers.find(name); reg != registers.end()) {
      actual = reg->second;
    } else {
      const auto* v = table.variable(name);
      ASSERT_NE(v, nullptr) << name;
      actual = runner::debug::valueOf(debugger.cpu(), *v);
    }
    EXPECT_EQ(actual, expected) << name;
  }
}

enum class Command { into, over, instruction, run, runTo, restart };

struct Step {
  Command command;
  Kind kind;
  uint32_t line;       // of the statement stopped in (0: none); runTo: also the target
  const char* checks;  // "NAME=value ...", or for an end the exit code as "exit=n"
  uint16_t file = 0;
};

struct Breakpoint {
  uint16_t file;
  uint32_t line;
  const char* condition;
  uint32_t hitCount;
};

struct Case {
  const char* name;
  const std::vector<std::string>* program;
  std::vector<Breakpoint> breakpoints;
  std::vector<std::string> watches;
  std::vector<Step> steps;
  const std::vector<std::string>* include = nullptr;
};

DebugStop give(Debugger& d, const Step& s) {
  switch (s.command) {
  case Command::into: return d.stepInto();
  case Command::over: return d.stepOver();
  case Command::instruction: return d.stepInstruction();
  case Command::run: return d.run();
  case Command::runTo: return d.runToLine(s.file, s.line);
  case Command::restart: return d.restart();
  }
  return {};
}

// A procedure that calls itself until %N is 0, then AL=7 is the exit code.
const std::vector<std::string> recursion{
    "ZMIENNA %N",          // 1
    "%N=3",                // 2
    "ODLICZ()",            // 3
    "AL=7",                // 4
    "KONIEC",              // 5
    "PROCEDURA ODLICZ()",  // 6
    "ZMNIEJSZ %N",         // 7
    "POROWNAJ %N, 0",      // 8
    "&SKOK :DALEJ",        // 9
    "ODLICZ()",            // 10
    ":DALEJ",              // 11
    "KONIEC ODLICZ()",     // 12
};

// CH counts 1..5; &I follows it, %S is written the same 500 every time.
const std::vector<std::string> loop{
    "ZMIENNA &I",     // 1
    "ZMIENNA %S",     // 2
    "CH=0",           // 3
    ":PETLA",         // 4
    "ZWIEKSZ CH",     // 5
    "AL=CH",          // 6
    "&I=AL",          // 7
    "%S=500",         // 8
    "POROWNAJ CH,5",  // 9
    "<SKOK :PETLA",   // 10
    "AL=&I",          // 11
    "KONIEC",         // 12
};

const std::vector<std::string> withInclude{"LINIA()", "KONIEC", "#WSTAW INC.KCI"};
const std::vector<std::string> included{"PROCEDURA LINIA()", "AL=9", "KONIEC LINIA()"};

using C = Command;

const Case cases[] = {
    {"StepIntoFollowsEveryCall",
     &recursion,
     {},
     {},
     {{C::into, Kind::stepDone, 3, "%N=3"},
      {C::into, Kind::stepDone, 7, "SP=$FFFC"},
      {C::into, Kind::stepDone, 8, "%N=2"},
      {C::into, Kind::stepDone, 9, ""},
      {C::into, Kind::stepDone, 10, ""},
      {C::into, Kind::stepDone, 7, "SP=$FFFA"},
      {C::into, Kind::stepDone, 8, ""},
      {C::into, Kind::stepDone, 9, ""},
      {C::into, Kind::stepDone, 10, ""},
      {C::into, Kind::stepDone, 7, "SP=$FFF8"},
      {C::into, Kind::stepDone, 8, "%N=0"},
      {C::into, Kind::stepDone, 9, ""},
      {C::into, Kind::stepDone, 12, "SP=$FFF8"},
      {C::into, Kind::stepDone, 12, "SP=$FFFA"},
      {C::into, Kind::stepDone, 12, "SP=$FFFC"},
      {C::into, Kind::stepDone, 4, "SP=$FFFE %N=0"},
      {C::into, Kind::stepDone, 5, "AL=7"},
      {C::into, Kind::ended, 0, "exit=7"},
      {C::into, Kind::ended, 0, "exit=7"}}},
    {"StepOverTakesTheCallWhole",
     &recursion,
     {},
     {},
     {{C::over, Kind::stepDone, 3, ""},
      {C::over, Kind::stepDone, 4, "%N=0 SP=$FFFE"},
      {C::over, Kind::stepDone, 5, ""},
      {C::over, Kind::ended, 0, "exit=7"}}},
    {"StepOverARecursiveCallComesBackToItsLevel",
     &recursion,
     {},
     {},
     {{C::runTo, Kind::stepDone, 10, "%N=2 SP=$FFFC"},
      {C::over, Kind::stepDone, 12, "%N=0 SP=$FFFC"},
      {C::over, Kind::stepDone, 4, "SP=$FFFE"}}},
    {"StepOverStopsAtABreakpointInsideTheCall",
     &recursion,
     {{0, 8, "%N = 1", 0}},
     {},
     {{C::over, Kind::stepDone, 3, ""},
      {C::over, Kind::breakpoint, 8, "%N=1 SP=$FFFA"},
      {C::over, Kind::stepDone, 9, ""}}},
    {"RunToLineStopsAtTheFirstArrival",
     &loop,
     {},
     {},
     {{C::runTo, Kind::stepDone, 6, "CH=1"},
      {C::runTo, Kind::stepDone, 6, "CH=2"},
      {C::runTo, Kind::stepDone, 11, "CH=5 &I=5 %S=500"},
      {C::run, Kind::ended, 0, "exit=5"}}},
    {"BreakpointStopsEveryTime",
     &loop,
     {{0, 6, "", 0}},
     {},
     {{C::run, Kind::breakpoint, 6, "CH=1"},
      {C::run, Kind::breakpoint, 6, "CH=2"},
      {C::over, Kind::stepDone, 7, "AL=2"},
      {C::run, Kind::breakpoint, 6, "CH=3"}}},
    {"ConditionOnARegister",
     &loop,
     {{0, 6, "CH = 3", 0}},
     {},
     {{C::run, Kind::breakpoint, 6, "CH=3"}, {C::run, Kind::ended, 0, "exit=5"}}},
    {"ConditionOnAVariable",
     &loop,
     {{0, 8, "&I>=4", 0}},
     {},
     {{C::run, Kind::breakpoint, 8, "&I=4 CH=4"},
      {C::run, Kind::breakpoint, 8, "&I=5"},
      {C::run, Kind::ended, 0, "exit=5"}}},
    {"ConditionOnAWordVariable",
     &loop,
     {{0, 5, "%S<>500", 0}},
     {},
     {{C::run, Kind::breakpoint, 5, "CH=0 %S=0"}, {C::run, Kind::ended, 0, "exit=5"}}},
    {"HitCountStopsFromTheNthHit",
     &loop,
     {{0, 6, "", 4}},
     {},
     {{C::run, Kind::breakpoint, 6, "CH=4"},
      {C::run, Kind::breakpoint, 6, "CH=5"},
      {C::run, Kind::ended, 0, "exit=5"}}},
    {"HitCountCountsOnlyWhereTheConditionHolds",
     &loop,
     {{0, 6, "CH > 2", 2}},
     {},
     {{C::run, Kind::breakpoint, 6, "CH=4"}, {C::run, Kind::breakpoint, 6, "CH=5"}}},
    {"DataBreakpointOnEveryChange",
     &loop,
     {},
     {"&I"},
     {{C::run, Kind::dataBreakpoint, 8, "&I=1 CH=1"},
      {C::run, Kind::dataBreakpoint, 8, "&I=2"},
      {C::into, Kind::stepDone, 9, ""},
      {C::run, Kind::dataBreakpoint, 8, "&I=3"}}},
    {"DataBreakpointIgnoresTheSameValueWritten",
     &loop,
     {},
     {"%S"},
     {{C::run, Kind::dataBreakpoint, 9, "%S=500 CH=1"}, {C::run, Kind::ended, 0, "exit=5"}}},
    {"InstructionStepsInsideAStatement",
     &loop,
     {},
     {},
     {{C::runTo, Kind::stepDone, 8, "CH=1 %S=0"},
      {C::instruction, Kind::stepDone, 8, "AX=500 %S=0"},
      {C::instruction, Kind::stepDone, 9, "%S=500"}}},
    {"RestartKeepsBreakpointsAndCountsAgain",
     &loop,
     {{0, 6, "", 2}},
     {"%S"},
     {{C::run, Kind::dataBreakpoint, 9, "%S=500"},
      {C::run, Kind::breakpoint, 6, "CH=2"},
      {C::restart, Kind::stepDone, 3, "IP=$100 %S=0 &I=0"},
      {C::run, Kind::dataBreakpoint, 9, "%S=500"},
      {C::run, Kind::breakpoint, 6, "CH=2"},
      {C::run, Kind::breakpoint, 6, "CH=3"}}},
    {"RestartAfterTheEnd",
     &recursion,
     {},
     {},
     {{C::run, Kind::ended, 0, "exit=7"},
      {C::restart, Kind::stepDone, 2, "%N=0 SP=$FFFE"},
      {C::over, Kind::stepDone, 3, "%N=3"}}},
    {"BreakpointInAnIncludeFile",
     &withInclude,
     {{1, 2, "", 0}},
     {},
     {{C::run, Kind::breakpoint, 2, "", 1},
      {C::over, Kind::stepDone, 3, "AL=9", 1},
      {C::into, Kind::stepDone, 2, "", 0},
      {C::over, Kind::ended, 0, "exit=9"}},
     &included},
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class Stepping : public testing::TestWithParam<Case> {};

TEST_P(Stepping, StopsWhereExpected) {
  const Case& c = GetParam();
  const Compiled compiled = compile(*c.program, c.include ? *c.include : std::vector<std::string>{});
  TestHost host;
  kolcantest::TempDirectory root{"debugger"};
  Debugger debugger(host.host, root.path(), {{}, 100'000, false}, compiled.com, compiled.table);
  for (const Breakpoint& b : c.breakpoints)
    ASSERT_EQ(debugger.setBreakpoint(b.file, b.line, b.condition, b.hitCount), "");
  for (const std::string& w : c.watches) ASSERT_EQ(debugger.watchVariable(w), "");
  for (size_t i = 0; i < c.steps.size(); ++i) {
    const Step& s = c.steps[i];
    SCOPED_TRACE("command " + std::to_string(i + 1));
    const DebugStop stop = give(debugger, s);
    ASSERT_EQ(stop.kind, s.kind) << stop.message;
    if (s.kind == Kind::ended) {
      EXPECT_EQ("exit=" + std::to_string(stop.exitCode), s.checks);
      continue;
    }
    ASSERT_TRUE(stop.statement);
    EXPECT_EQ(stop.statement->file, s.file);
    EXPECT_EQ(stop.statement->line, s.line);
    EXPECT_EQ(stop.registers.cs, runner::programSegment);
    expectValues(s.checks, stop, debugger, compiled.table);
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, Stepping, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A program compiled and loaded in the engine, for the tests outside the table.
struct Session {
  explicit Session(const std::vector<std::string>& program)
      : compiled(compile(program)),
        debugger(host.host, root.path(), {{}, 100'000, false}, compiled.com, compiled.table) {}
  Compiled compiled;
  TestHost host;
  kolcantest::TempDirectory root{"debugger"};
  Debugger debugger;
};

TEST(Debugger, RefusesWhatItCannotDoAndRunsNothing) {
  Session s(loop);
  Debugger& d = s.debugger;
  EXPECT_EQ(d.setBreakpoint(0, 1), "no code on line 1");
  EXPECT_EQ(d.setBreakpoint(0, 40), "no code on line 40");
  EXPECT_EQ(d.setBreakpoint(0, 6, "X = 1"), "no variable or register X");
  EXPECT_EQ(d.setBreakpoint(0, 6, "CH ~ 1"), "a condition is NAME op number: CH ~ 1");
  EXPECT_EQ(d.setBreakpoint(0, 6, "CH = 70000"), "a condition is NAME op number: CH = 70000");
  EXPECT_EQ(d.setBreakpoint(0, 6, "= 1"), "a condition is NAME op number: = 1");
  EXPECT_EQ(d.watchVariable("%Q"), "no variable %Q");
  const DebugStop refused = d.runToLine(0, 4);
  EXPECT_EQ(refused.kind, Kind::refused);
  EXPECT_EQ(refused.message, "no code on line 4");
  EXPECT_EQ(refused.registers.ip, 0x100);
  // None of the refused breakpoints was set.
  EXPECT_EQ(d.run().kind, Kind::ended);
}

TEST(Debugger, ClearedBreakpointNoLongerStops) {
  Session s(loop);
  ASSERT_EQ(s.debugger.setBreakpoint(0, 6), "");
  EXPECT_EQ(s.debugger.run().kind, Kind::breakpoint);
  s.debugger.clearBreakpoint(0, 6);
  EXPECT_EQ(s.debugger.run().kind, Kind::ended);
}

TEST(Debugger, FaultStopsWithItsMessage) {
  Session s({"AL=1", "# $0F,$0B", "KONIEC"});
  EXPECT_EQ(s.debugger.stepOver().statement->line, 2u);
  const DebugStop fault = s.debugger.stepOver();
  EXPECT_EQ(fault.kind, Kind::fault);
  EXPECT_EQ(fault.message, "illegal instruction 0F 0B at 1000:0102");
  EXPECT_EQ(s.debugger.stepInto().kind, Kind::fault);
}

// A statement that never ends is stopped by the instruction limit, step by step too.
TEST(Debugger, EndlessStatementMeetsTheInstructionLimit) {
  Session s({"AL=1", "# $90,$EB,$FE", "KONIEC"});  // nop; jmp $
  EXPECT_EQ(s.debugger.stepOver().statement->line, 2u);
  const DebugStop stop = s.debugger.stepOver();
  EXPECT_EQ(stop.kind, Kind::fault);
  EXPECT_EQ(stop.message, "no exit within 100000 instructions");
}

// A DOS call is one instruction of the program: no step stands in the stubs.
TEST(Debugger, InstructionStepsServeADosCallWhole) {
  Session s({"PISZL Ala", "AL=3", "KONIEC"});
  DebugStop stop;
  int steps = 0;
  do {
    stop = s.debugger.stepInstruction();
    ++steps;
    ASSERT_EQ(stop.registers.cs, runner::programSegment);
  } while (stop.statement && stop.statement->line == 1 && steps < 10);
  EXPECT_EQ(stop.statement->line, 2u);
  EXPECT_EQ(s.host.output.text, "Ala\r\n");
}

// The run returns at a wait for a key; the next command makes the call again.
TEST(Debugger, KeyWaitInsideAStepGoesOnWhenResumed) {
  Session s({"KLAWISZ", "ZWIEKSZ AL", "KONIEC"});
  const DebugStop waiting = s.debugger.stepOver();
  EXPECT_EQ(waiting.kind, Kind::waitingForKey);
  EXPECT_EQ(waiting.statement->line, 1u);
  EXPECT_EQ(s.debugger.stepOver().kind, Kind::waitingForKey);
  s.host.keys.key_ = 0x1E61;
  const DebugStop done = s.debugger.stepOver();
  EXPECT_EQ(done.kind, Kind::stepDone);
  EXPECT_EQ(done.statement->line, 2u);
  EXPECT_EQ(done.registers.al(), 0x61);
  EXPECT_EQ(s.debugger.run().exitCode, 0x62);
}

TEST(Debugger, StopRequestedByTheHostDuringARun) {
  Session s({"PISZL A", "PISZL B", "KONIEC"});
  s.host.output.onWrite = [&] { s.debugger.requestStop(); };
  const DebugStop stop = s.debugger.run();
  EXPECT_EQ(stop.kind, Kind::stepDone);
  EXPECT_EQ(stop.statement->line, 2u);
  EXPECT_EQ(s.host.output.text, "A\r\n");
  s.host.output.onWrite = nullptr;
  EXPECT_EQ(s.debugger.run().kind, Kind::ended);
}

}  // namespace
