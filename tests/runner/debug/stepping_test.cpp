// The stepping engine over Kolcan programs compiled in memory as kc would
// compile them, with the table the debugger makes from the compiler's map:
// each row is a program, the breakpoints and watches set in it, and the
// commands given with the file, line and values each stop must come to.
// So the rows prove the map and the engine agree on lines and names too.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>

#include "compiler/compile_program.h"
#include "kcdbg/program_table_of_map.h"
#include "runner/debug/debugger.h"
#include "runner/machine/memory_map.h"
#include "tests/compiler/support/compile_run.h"
#include "tests/runner/support/stepping_host.h"
#include "tests/support/temp_dir_test.h"

namespace {

using runner::debug::Debugger;
using runner::debug::DebugStop;
using runner::debug::ProgramTable;
using Kind = DebugStop::Kind;
using Lines = std::vector<std::string>;

// EndlessStatementMeetsTheInstructionLimit quotes this number in its expected message, so the two
// change together.
constexpr uint64_t instructionLimit = 100'000;

// Sources written as T.KCI (and INC.KCI) in the test's own directory,
// compiled there in memory, each debugger made over the bytes and the table.
class SteppingTest : public TempDirTest {
protected:
  // Must come before debugger(), which reads com and table. A failed ASSERT returns from this
  // method alone, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to end the test as well. A
  // second call in one test replaces com and table.
  void compile(const Lines& main, const Lines& include = {}) {
    enterDir();  // an include file is found from the current directory, as under DOS
    writeFile("T.KCI", kctest::source(main));
    if (!include.empty()) writeFile("INC.KCI", kctest::source(include));
    kc::CompileRequest request;
    request.wantMap = true;
    const kc::CompiledProgram program = kc::compileInMemory("T.KCI", request);
    ASSERT_EQ(program.exitCode, 0) << program.printed;
    ASSERT_TRUE(program.com && program.map);
    com = *program.com;
    table = kcdbg::programTableOf(*program.map);
  }
  // Each call makes a new debugger over the same program, so a loop over rows can begin afresh.
  // The host is shared between them, since it belongs to the fixture.
  std::unique_ptr<Debugger> debugger() {
    return std::make_unique<Debugger>(host.host, dir, runner::RunOptions{{}, instructionLimit, false}, com, table);
  }

  std::vector<uint8_t> com;
  ProgramTable table;
  runnertest::SteppingHost host;
};

// "NAME=value ..." checked against a stop: registers by name, or the
// program's variables; values decimal or $hex.
void expectValues(const std::string& checks, const DebugStop& stop, const Debugger& debugger,
                  const ProgramTable& table) {
  // Registers come from the stop itself, variables from the debugger's processor as it is now, so
  // the check belongs before the next command.
  const runner::Registers& r = stop.registers;
  const std::map<std::string, uint16_t> registers{{"AX", r.ax},   {"BX", r.bx},   {"CX", r.cx},   {"DX", r.dx},
                                                  {"SP", r.sp},   {"CS", r.cs},   {"IP", r.ip},   {"AL", r.al()},
                                                  {"AH", r.ah()}, {"BL", r.bl()}, {"CH", r.ch()}, {"CL", r.cl()}};
  std::istringstream words(checks);
  for (std::string word; words >> word;) {
    const size_t eq = word.find('=');
    const std::string name = word.substr(0, eq), text = word.substr(eq + 1);
    // "$FFFC" loses its '$' and is read as hex, giving 65532; "500" is read as decimal.
    const uint16_t expected =
        static_cast<uint16_t>(text[0] == '$' ? std::stoul(text.substr(1), nullptr, 16) : std::stoul(text));
    uint16_t actual = 0;
    if (auto reg = registers.find(name); reg != registers.end()) {
      actual = reg->second;
    } else {
      const auto* v = table.variable(name);
      // An unknown name leaves this function with the later checks undone, but the calling test
      // goes on to its next step.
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
  uint32_t line;       // of the statement stopped in (0: none); runTo: also the target, unless `to` is set
  const char* checks;  // "NAME=value ...", or for an end the exit code as "exit=n"
  uint16_t file = 0;   // 1: the include file
  uint32_t to = 0;     // runTo: the target when a stop comes before it
};

// An empty condition always holds. A hitCount of 0 stops at each hit; with n, the stops begin at
// the nth hit and go on from there. Hits count where the condition holds: "CH > 2" with 2 lets
// CH=3 pass and stops at CH=4 and CH=5.
struct Breakpoint {
  uint16_t file;
  uint32_t line;
  const char* condition;
  uint32_t hitCount;
};

// The sources are held by pointer, which stays good when gtest copies the row because they have
// static storage. A null `include` compiles the main file alone.
struct Case {
  const char* name;
  const Lines* program;
  std::vector<Breakpoint> breakpoints;
  std::vector<std::string> watches;
  std::vector<Step> steps;
  const Lines* include = nullptr;
};

DebugStop give(Debugger& d, const Step& s) {
  switch (s.command) {
  case Command::into: return d.stepInto();
  case Command::over: return d.stepOver();
  case Command::instruction: return d.stepInstruction();
  case Command::run: return d.run();
  case Command::runTo: return d.runToLine(s.file, s.to ? s.to : s.line);
  case Command::restart: return d.restart();
  }
  return {};
}

// A procedure that calls itself until %N is 0, then AL=7 is the exit code.
const Lines recursion{
    "* Odlicza w glab od 3 do 0",  // 1
    "ZMIENNA %N",                  // 2
    "%N=3",                        // 3
    "ODLICZ()",                    // 4
    "AL=7",                        // 5
    "KONIEC",                      // 6
    "PROCEDURA ODLICZ()",          // 7
    "  ZMNIEJSZ %N",               // 8
    "  POROWNAJ %N, 0",            // 9
    "  &SKOK :DALEJ",              // 10
    "  ODLICZ()",                  // 11
    ":DALEJ",                      // 12
    "KONIEC ODLICZ()",             // 13
};

// CH counts 1..5; &I follows it, %S is written the same 500 every time.
const Lines loop{
    "ZMIENNA &I",            // 1
    "ZMIENNA %S",            // 2
    "CH=0",                  // 3
    ":PETLA",                // 4
    "* CH liczy od 1 do 5",  // 5
    "ZWIEKSZ CH",            // 6
    "AL=CH",                 // 7
    "&I=AL",                 // 8
    "%S=500",                // 9
    "POROWNAJ CH,5",         // 10
    "<SKOK :PETLA",          // 11
    "AL=&I",                 // 12
    "KONIEC",                // 13
};

const Lines printing{"PISZL Ala", "PISZL Ola", "AL=3", "KONIEC"};

const Lines withInclude{"LINIA()", "KONIEC", "#WSTAW INC.KCI"};
const Lines included{
    "* Procedura z pliku wstawionego",  // 1
    "ZMIENNA &K",                       // 2
    "PROCEDURA LINIA()",                // 3
    "AL=9",                             // 4
    "&K=AL",                            // 5
    "KONIEC LINIA()",                   // 6
};

// The program ends inside the procedure its first statement calls.
const Lines endsInside{"P()", "AL=1", "KONIEC", "PROCEDURA P()", "AL=4", "KONIEC", "KONIEC P()"};

using C = Command;

const Case cases[] = {
    {"StepIntoFollowsEveryCall",
     &recursion,
     {},
     {},
     {{C::into, Kind::stepDone, 4, "%N=3"},
      {C::into, Kind::stepDone, 8, "SP=$FFFC"},
      {C::into, Kind::stepDone, 9, "%N=2"},
      {C::into, Kind::stepDone, 10, ""},
      {C::into, Kind::stepDone, 11, ""},
      {C::into, Kind::stepDone, 8, "SP=$FFFA"},
      {C::into, Kind::stepDone, 9, ""},
      {C::into, Kind::stepDone, 10, ""},
      {C::into, Kind::stepDone, 11, ""},
      {C::into, Kind::stepDone, 8, "SP=$FFF8"},
      {C::into, Kind::stepDone, 9, "%N=0"},
      {C::into, Kind::stepDone, 10, ""},
      {C::into, Kind::stepDone, 13, "SP=$FFF8"},
      {C::into, Kind::stepDone, 13, "SP=$FFFA"},
      {C::into, Kind::stepDone, 13, "SP=$FFFC"},
      {C::into, Kind::stepDone, 5, "SP=$FFFE %N=0"},
      {C::into, Kind::stepDone, 6, "AL=7"},
      {C::into, Kind::ended, 0, "exit=7"},
      {C::into, Kind::ended, 0, "exit=7"}}},
    {"StepOverTakesTheCallWhole",
     &recursion,
     {},
     {},
     {{C::over, Kind::stepDone, 4, ""},
      {C::over, Kind::stepDone, 5, "%N=0 SP=$FFFE"},
      {C::over, Kind::stepDone, 6, ""},
      {C::over, Kind::ended, 0, "exit=7"},
      {C::over, Kind::ended, 0, "exit=7"}}},
    {"StepOverARecursiveCallComesBackToItsLevel",
     &recursion,
     {},
     {},
     {{C::runTo, Kind::stepDone, 11, "%N=2 SP=$FFFC"},
      {C::over, Kind::stepDone, 13, "%N=0 SP=$FFFC"},
      {C::over, Kind::stepDone, 5, "SP=$FFFE"}}},
    {"StepOverStopsAtABreakpointInsideTheCall",
     &recursion,
     {{0, 9, "%N = 1", 0}},
     {},
     {{C::over, Kind::stepDone, 4, ""},
      {C::over, Kind::breakpoint, 9, "%N=1 SP=$FFFA"},
      {C::over, Kind::stepDone, 10, ""}}},
    {"StepOverStopsWhereAWatchedVariableChangesInsideTheCall",
     &recursion,
     {},
     {"%N"},
     {{C::over, Kind::dataBreakpoint, 4, "%N=3"},
      {C::over, Kind::dataBreakpoint, 9, "%N=2 SP=$FFFC"},
      {C::run, Kind::dataBreakpoint, 9, "%N=1 SP=$FFFA"},
      {C::run, Kind::dataBreakpoint, 9, "%N=0 SP=$FFF8"},
      {C::run, Kind::ended, 0, "exit=7"}}},
    {"InstructionStepEntersTheCall",
     &recursion,
     {},
     {},
     {{C::runTo, Kind::stepDone, 4, "SP=$FFFE"}, {C::instruction, Kind::stepDone, 8, "SP=$FFFC %N=3"}}},
    {"RunToLineStopsAtTheFirstArrival",
     &loop,
     {},
     {},
     {{C::runTo, Kind::stepDone, 7, "CH=1"},
      {C::runTo, Kind::stepDone, 7, "CH=2"},
      {C::runTo, Kind::stepDone, 12, "CH=5 &I=5 %S=500"},
      {C::run, Kind::ended, 0, "exit=5"}}},
    {"RunToLineStopsAtABreakpointOnTheWay",
     &loop,
     {{0, 9, "CH = 2", 0}},
     {},
     {{C::runTo, Kind::breakpoint, 9, "CH=2", 0, 12}, {C::runTo, Kind::stepDone, 12, "CH=5"}}},
    // The procedure's own jump over its body is never run.
    {"RunToLineNeverReachedEndsTheProgram", &recursion, {}, {}, {{C::runTo, Kind::ended, 7, "exit=7"}}},
    {"BreakpointStopsEveryTime",
     &loop,
     {{0, 7, "", 0}},
     {},
     {{C::run, Kind::breakpoint, 7, "CH=1"},
      {C::run, Kind::breakpoint, 7, "CH=2"},
      {C::over, Kind::stepDone, 8, "AL=2"},
      {C::run, Kind::breakpoint, 7, "CH=3"}}},
    {"ConditionOnARegister",
     &loop,
     {{0, 7, "CH = 3", 0}},
     {},
     {{C::run, Kind::breakpoint, 7, "CH=3"}, {C::run, Kind::ended, 0, "exit=5"}}},
    {"ConditionOnAVariable",
     &loop,
     {{0, 9, "&I>=4", 0}},
     {},
     {{C::run, Kind::breakpoint, 9, "&I=4 CH=4"},
      {C::run, Kind::breakpoint, 9, "&I=5"},
      {C::run, Kind::ended, 0, "exit=5"}}},
    {"ConditionOnAWordVariable",
     &loop,
     {{0, 6, "%S<>500", 0}},
     {},
     {{C::run, Kind::breakpoint, 6, "CH=0 %S=0"}, {C::run, Kind::ended, 0, "exit=5"}}},
    {"HitCountStopsFromTheNthHit",
     &loop,
     {{0, 7, "", 4}},
     {},
     {{C::run, Kind::breakpoint, 7, "CH=4"},
      {C::run, Kind::breakpoint, 7, "CH=5"},
      {C::run, Kind::ended, 0, "exit=5"}}},
    {"HitCountCountsOnlyWhereTheConditionHolds",
     &loop,
     {{0, 7, "CH > 2", 2}},
     {},
     {{C::run, Kind::breakpoint, 7, "CH=4"}, {C::run, Kind::breakpoint, 7, "CH=5"}}},
    {"DataBreakpointOnEveryChange",
     &loop,
     {},
     {"&I"},
     {{C::run, Kind::dataBreakpoint, 9, "&I=1 CH=1"},
      {C::run, Kind::dataBreakpoint, 9, "&I=2"},
      {C::into, Kind::stepDone, 10, ""},
      {C::run, Kind::dataBreakpoint, 9, "&I=3"}}},
    {"DataBreakpointIgnoresTheSameValueWritten",
     &loop,
     {},
     {"%S"},
     {{C::run, Kind::dataBreakpoint, 10, "%S=500 CH=1"}, {C::run, Kind::ended, 0, "exit=5"}}},
    {"InstructionStepsInsideAStatement",
     &loop,
     {},
     {},
     {{C::runTo, Kind::stepDone, 9, "CH=1 %S=0"},
      {C::instruction, Kind::stepDone, 9, "AX=500 %S=0"},
      {C::instruction, Kind::stepDone, 10, "%S=500"}}},
    {"RestartKeepsBreakpointsAndCountsAgain",
     &loop,
     {{0, 7, "", 2}},
     {"%S"},
     {{C::run, Kind::dataBreakpoint, 10, "%S=500"},
      {C::run, Kind::breakpoint, 7, "CH=2"},
      {C::restart, Kind::stepDone, 3, "IP=$100 %S=0 &I=0"},
      {C::run, Kind::dataBreakpoint, 10, "%S=500"},
      {C::run, Kind::breakpoint, 7, "CH=2"},
      {C::run, Kind::breakpoint, 7, "CH=3"}}},
    {"RestartAfterTheEnd",
     &recursion,
     {},
     {},
     {{C::run, Kind::ended, 0, "exit=7"},
      {C::instruction, Kind::ended, 0, "exit=7"},
      {C::runTo, Kind::ended, 5, "exit=7"},
      {C::restart, Kind::stepDone, 3, "%N=0 SP=$FFFE"},
      {C::over, Kind::stepDone, 4, "%N=3"}}},
    // A DOS call is one instruction of the program: no step stops in the stubs.
    {"StepsTakeADosCallWhole",
     &printing,
     {},
     {},
     {{C::into, Kind::stepDone, 2, ""},
      {C::over, Kind::stepDone, 3, ""},
      {C::into, Kind::stepDone, 4, "AL=3"},
      {C::over, Kind::ended, 0, "exit=3"}}},
    {"BreakpointInAnIncludeFile",
     &withInclude,
     {{1, 4, "", 0}},
     {},
     {{C::run, Kind::breakpoint, 4, "", 1},
      {C::over, Kind::stepDone, 5, "AL=9", 1},
      {C::over, Kind::stepDone, 6, "&K=9", 1},
      {C::into, Kind::stepDone, 2, "", 0},
      {C::over, Kind::ended, 0, "exit=9"}},
     &included},
    {"StepIntoAProcedureOfAnIncludeFileAndBack",
     &withInclude,
     {},
     {},
     {{C::into, Kind::stepDone, 4, "SP=$FFFC", 1},
      {C::into, Kind::stepDone, 5, "AL=9", 1},
      {C::into, Kind::stepDone, 6, "&K=9", 1},
      {C::into, Kind::stepDone, 2, "SP=$FFFE", 0},
      {C::into, Kind::ended, 0, "exit=9"}},
     &included},
    {"RunToALineOfAnIncludeFile",
     &withInclude,
     {},
     {},
     {{C::runTo, Kind::stepDone, 6, "AL=9 &K=9", 1}, {C::run, Kind::ended, 0, "exit=9"}},
     &included},
    {"WatchAndConditionOnAVariableOfAnIncludeFile",
     &withInclude,
     {{0, 2, "&K = 9", 0}},
     {"&K"},
     {{C::run, Kind::dataBreakpoint, 6, "&K=9", 1},
      {C::run, Kind::breakpoint, 2, "&K=9", 0},
      {C::run, Kind::ended, 0, "exit=9"}},
     &included},
    // A step over a call that never returns ends with the program.
    {"StepOverACallThatEndsTheProgram",
     &endsInside,
     {},
     {},
     {{C::over, Kind::ended, 0, "exit=4"}, {C::restart, Kind::stepDone, 1, ""}, {C::over, Kind::ended, 0, "exit=4"}}},
};

// Gtest finds this by argument-dependent lookup and prints the case's name in its messages;
// otherwise it would dump the bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class Stepping : public SteppingTest, public testing::WithParamInterface<Case> {};

TEST_P(Stepping, StopsWhereExpected) {
  const Case& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(compile(*c.program, c.include ? *c.include : Lines{}));
  // `this->` is needed: the local variable of the same name already hides the method in its own
  // initialiser.
  auto debugger = this->debugger();
  // The setters answer with an empty string on success and with the reason when they refuse, so a
  // mistyped line or name shows up in the failure.
  for (const Breakpoint& b : c.breakpoints)
    ASSERT_EQ(debugger->setBreakpoint(b.file, b.line, b.condition, b.hitCount), "");
  for (const std::string& w : c.watches) ASSERT_EQ(debugger->watchVariable(w), "");
  for (size_t i = 0; i < c.steps.size(); ++i) {
    const Step& s = c.steps[i];
    // Counts from 1, so "command 3" is the third entry of the row's steps; the steps share the
    // same checks below and could not be told apart otherwise.
    SCOPED_TRACE("command " + std::to_string(i + 1));
    const DebugStop stop = give(*debugger, s);
    // Fatal, because the later steps start from where this one stopped.
    ASSERT_EQ(stop.kind, s.kind) << stop.message;
    if (s.kind == Kind::ended) {
      EXPECT_EQ("exit=" + std::to_string(stop.exitCode), s.checks);
      // Skips expectValues(), which would look for a variable called "exit". The row may go on: a
      // command after the end, or a restart, is checked in the next round.
      continue;
    }
    ASSERT_TRUE(stop.statement);
    EXPECT_EQ(stop.statement->file, s.file);
    EXPECT_EQ(stop.statement->line, s.line);
    EXPECT_EQ(stop.registers.cs, runner::programSegment);
    expectValues(s.checks, stop, *debugger, table);
  }
}

// The row's name becomes the end of the test's name, as in
// Programs/Stepping.StopsWhereExpected/RestartAfterTheEnd, so it has to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Programs, Stepping, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A condition compares unsigned, as the language does, a byte register
// or variable in its own width; names and registers in any case.
TEST_F(SteppingTest, ConditionsCompareAsTheLanguageDoes) {
  ASSERT_NO_FATAL_FAILURE(compile({"ZMIENNA &B", "ZMIENNA %W", "BL=$80", "&B=BL", "AX=$FFFF", "%W=AX", "KONIEC"}));
  const struct {
    const char* condition;
    bool stops;
  } rows[] = {
      {"AX > 100", true},   {"AX < 0", false},     {"AX = -1", true},     {"ax = $ffff", true}, {"AH = $FF", true},
      {"AL <= 254", false}, {"BL >= 128", true},   {"BL <= $7F", false},  {"bl < $81", true},   {"&B > 127", true},
      {"&b = 128", true},   {"%W >= 65535", true}, {"%w < 32768", false}, {"%W <> 0", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.condition);
    auto d = debugger();
    ASSERT_EQ(d->setBreakpoint(0, 7, row.condition), "");
    EXPECT_EQ(d->run().kind, row.stops ? Kind::breakpoint : Kind::ended);
  }
}

// Names are matched as kc matches them: upper-cased, Polish letters too
// (the source and the user may write them in either case).
TEST_F(SteppingTest, VariablesAreFoundByTheirNameInAnyCase) {
  // The Polish letters are single bytes written as escapes; the character after an escape must not
  // be a hex digit, or it would be taken into the escape.
  ASSERT_NO_FATAL_FAILURE(compile({"ZMIENNA &\x92\x86ka", "&\x92\x86ka=5", "AL=&\x92\x86ka", "KONIEC"}));  // &łąka
  // The source writes the two Polish letters as 92h and 86h; the first name gives their capitals,
  // 9Ch and 8Fh, and the last mixes the cases.
  for (const std::string name : {"&\x9C\x8FKA", "&\x92\x86ka", "&\x92\x8FKa"}) {
    SCOPED_TRACE(name);
    auto d = debugger();
    ASSERT_EQ(d->watchVariable(name), "");
    ASSERT_EQ(d->setBreakpoint(0, 4, name + " = 5"), "");
    EXPECT_EQ(d->run().kind, Kind::dataBreakpoint);
    EXPECT_EQ(d->run().kind, Kind::breakpoint);
  }
}

TEST_F(SteppingTest, RefusesWhatItCannotDoAndRunsNothing) {
  ASSERT_NO_FATAL_FAILURE(compile(loop));
  auto debugger = this->debugger();
  Debugger& d = *debugger;
  EXPECT_EQ(d.setBreakpoint(0, 1), "no code on line 1");
  EXPECT_EQ(d.setBreakpoint(0, 5), "no code on line 5");
  EXPECT_EQ(d.setBreakpoint(0, 40), "no code on line 40");
  EXPECT_EQ(d.setBreakpoint(1, 6), "no code on line 6");
  // From here the line is good and the condition is what gets refused: an unknown name, an unknown
  // operator, a number over 65535, a missing name.
  EXPECT_EQ(d.setBreakpoint(0, 7, "X = 1"), "no variable or register X");
  EXPECT_EQ(d.setBreakpoint(0, 7, "CH ~ 1"), "a condition is NAME op number: CH ~ 1");
  EXPECT_EQ(d.setBreakpoint(0, 7, "CH = 70000"), "a condition is NAME op number: CH = 70000");
  EXPECT_EQ(d.setBreakpoint(0, 7, "= 1"), "a condition is NAME op number: = 1");
  EXPECT_EQ(d.watchVariable("%Q"), "no variable %Q");
  const DebugStop refused = d.runToLine(0, 4);
  EXPECT_EQ(refused.kind, Kind::refused);
  EXPECT_EQ(refused.message, "no code on line 4");
  EXPECT_EQ(refused.registers.ip, 0x100);
  // None of the refused breakpoints was set.
  EXPECT_EQ(d.run().kind, Kind::ended);
}

TEST_F(SteppingTest, ClearedBreakpointNoLongerStops) {
  ASSERT_NO_FATAL_FAILURE(compile(loop));
  auto d = debugger();
  ASSERT_EQ(d->setBreakpoint(0, 7), "");
  EXPECT_EQ(d->run().kind, Kind::breakpoint);
  d->clearBreakpoint(0, 7);
  EXPECT_EQ(d->run().kind, Kind::ended);
}

// A fault stops at the statement of the instruction it names, even when IP
// has passed it (HLT), with the machine's message.
TEST_F(SteppingTest, FaultStopsAtItsStatementWithItsMessage) {
  const struct {
    const char* bytes;
    const char* message;
  } faults[] = {{"# $0F,$0B", "illegal instruction 0F 0B at 1000:0102"},
                {"# $FA,$F4", "HLT with interrupts off at 1000:0103"}};
  for (const auto& row : faults) {
    SCOPED_TRACE(row.bytes);
    ASSERT_NO_FATAL_FAILURE(compile({"AL=1", row.bytes, "KONIEC"}));
    auto d = debugger();
    EXPECT_EQ(d->stepOver().statement->line, 2u);
    const DebugStop fault = d->stepOver();
    EXPECT_EQ(fault.kind, Kind::fault);
    EXPECT_EQ(fault.message, row.message);
    ASSERT_TRUE(fault.statement);
    EXPECT_EQ(fault.statement->line, 2u);
    // A further command answers with a fault again, until a restart takes the program back to its
    // start, from where run() meets the fault anew.
    EXPECT_EQ(d->stepInto().kind, Kind::fault);
    EXPECT_EQ(d->restart().kind, Kind::stepDone);
    const DebugStop run = d->run();
    EXPECT_EQ(run.kind, Kind::fault);
    ASSERT_TRUE(run.statement);
    EXPECT_EQ(run.statement->line, 2u);
  }
}

// A statement that never ends is stopped by the instruction limit, step by step too.
TEST_F(SteppingTest, EndlessStatementMeetsTheInstructionLimit) {
  ASSERT_NO_FATAL_FAILURE(compile({"AL=1", "# $90,$EB,$FE", "KONIEC"}));  // nop; jmp $
  auto d = debugger();
  EXPECT_EQ(d->stepOver().statement->line, 2u);
  const DebugStop stop = d->stepOver();
  EXPECT_EQ(stop.kind, Kind::fault);
  EXPECT_EQ(stop.message, "no exit within 100000 instructions");
}

// A DOS call is one instruction of the program: no step stands in the stubs.
TEST_F(SteppingTest, InstructionStepsServeADosCallWhole) {
  ASSERT_NO_FATAL_FAILURE(compile({"PISZL Ala", "AL=3", "KONIEC"}));
  auto d = debugger();
  DebugStop stop;
  int steps = 0;
  do {
    stop = d->stepInstruction();
    ++steps;
    ASSERT_EQ(stop.registers.cs, runner::programSegment);
  } while (stop.statement && stop.statement->line == 1 && steps < 10);
  EXPECT_EQ(stop.statement->line, 2u);
  EXPECT_EQ(host.output.text, "Ala\r\n");
}

// The run returns at a wait for a key; the next command makes the call again.
TEST_F(SteppingTest, KeyWaitInsideAStepGoesOnWhenResumed) {
  ASSERT_NO_FATAL_FAILURE(compile({"KLAWISZ", "ZWIEKSZ AL", "KONIEC"}));
  auto d = debugger();
  const DebugStop waiting = d->stepOver();
  EXPECT_EQ(waiting.kind, Kind::waitingForKey);
  EXPECT_EQ(waiting.statement->line, 1u);
  EXPECT_EQ(d->stepOver().kind, Kind::waitingForKey);
  host.keys.key_ = 0x1E61;
  const DebugStop done = d->stepOver();
  EXPECT_EQ(done.kind, Kind::stepDone);
  EXPECT_EQ(done.statement->line, 2u);
  EXPECT_EQ(done.registers.al(), 0x61);
  EXPECT_EQ(d->run().exitCode, 0x62);
}

TEST_F(SteppingTest, StopRequestedByTheHostDuringARun) {
  ASSERT_NO_FATAL_FAILURE(compile({"PISZL A", "PISZL B", "KONIEC"}));
  auto d = debugger();
  host.output.onWrite = [&] { d->requestStop(); };
  const DebugStop stop = d->run();
  EXPECT_EQ(stop.kind, Kind::stepDone);
  EXPECT_EQ(stop.statement->line, 2u);
  EXPECT_EQ(host.output.text, "A\r\n");
  host.output.onWrite = nullptr;
  EXPECT_EQ(d->run().kind, Kind::ended);
}

}  // namespace
