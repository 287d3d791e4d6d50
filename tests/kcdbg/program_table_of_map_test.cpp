// The compiler's map of a program drives the stepping engine: a program
// with an include file and a procedure, compiled in memory, stepped and
// stopped by its own lines and names.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "compiler/compile_program.h"
#include "kcdbg/program_table_of_map.h"
#include "runner/debug/debugger.h"
#include "tests/compiler/support/compile_run.h"
#include "tests/runner/support/stepping_host.h"
#include "tests/support/temp_dir_test.h"

namespace {

using runner::debug::DebugStop;
using Kind = DebugStop::Kind;

class MappedProgram : public TempDirTest {
protected:
  void SetUp() override {
    TempDirTest::SetUp();
    enterDir();  // an include file is found from the current directory, as under DOS
    writeFile("T.KCI", kctest::source({
                           "ZMIENNA %N",      // 1
                           "%N=1",            // 2
                           "ZWIEKSZ %N, 2",   // 3
                           "#WSTAW INC.KCI",  // 4
                       }));
    writeFile("INC.KCI", kctest::source({
                             "* the end",      // 1
                             "ZWIEKSZ %N, 4",  // 2
                             "AX=%N",          // 3
                             "KONIEC",         // 4
                         }));
    kc::CompileRequest request;
    request.wantMap = true;
    compiled = kc::compileInMemory("T.KCI", request);
    ASSERT_EQ(compiled.exitCode, 0) << compiled.printed;
    ASSERT_TRUE(compiled.map && compiled.com);
    table = kcdbg::programTableOf(*compiled.map);
  }
  runner::debug::Debugger debugger() { return {host.host, dir, {}, *compiled.com, table}; }

  kc::CompiledProgram compiled;
  runner::debug::ProgramTable table;
  runnertest::SteppingHost host;
};

TEST_F(MappedProgram, NamesTheMainSourceFirstAndTheIncludeFile) {
  ASSERT_EQ(table.files.size(), 2u);
  EXPECT_TRUE(table.files[0].ends_with("T.KCI"));
  EXPECT_TRUE(table.files[1].ends_with("INC.KCI"));
  ASSERT_NE(table.variable("%N"), nullptr);
  EXPECT_EQ(table.variable("%N")->size, 2);
}

// Where a run stops: its kind, and the file and line CS:IP stands at.
using Place = std::tuple<Kind, uint16_t, uint32_t>;

std::vector<Place> stopsOfRuns(runner::debug::Debugger& d) {
  std::vector<Place> stops;
  for (DebugStop stop = d.run(); stop.kind != Kind::ended && stops.size() < 10; stop = d.run())
    stops.emplace_back(stop.kind, stop.statement ? stop.statement->file : 0, stop.statement ? stop.statement->line : 0);
  return stops;
}

TEST_F(MappedProgram, StopsOnALineOfTheIncludeFile) {
  auto d = debugger();
  ASSERT_EQ(d.setBreakpoint(1, 3), "");
  EXPECT_EQ(stopsOfRuns(d), (std::vector<Place>{{Kind::breakpoint, 1, 3}}));
}

// Each change stops at the statement after the one that made it.
TEST_F(MappedProgram, StopsWhenTheVariableChangesByItsName) {
  auto d = debugger();
  ASSERT_EQ(d.watchVariable("%N"), "");
  EXPECT_EQ(
      stopsOfRuns(d),
      (std::vector<Place>{{Kind::dataBreakpoint, 0, 3}, {Kind::dataBreakpoint, 1, 2}, {Kind::dataBreakpoint, 1, 3}}));
}

// A value the user writes becomes the watch's own: only the program's
// next change stops, told from the written value; unwatched, nothing stops.
TEST_F(MappedProgram, AWrittenValueIsTheWatchsOwn) {
  auto d = debugger();
  const runner::debug::Variable& n = *table.variable("%N");
  ASSERT_EQ(d.watchVariable("%N"), "");
  d.writeBytes(n, {5, 0, 9});  // cut to the variable's two bytes
  EXPECT_EQ(d.bytesOf(n), (std::vector<uint8_t>{5, 0}));
  const DebugStop stop = d.run();
  EXPECT_EQ(stop.kind, Kind::dataBreakpoint);
  EXPECT_EQ(stop.message, "%N 0005h -> 0001h");
  d.unwatchVariable("%N");
  EXPECT_FALSE(d.watches("%N"));
  EXPECT_EQ(d.run().kind, Kind::ended);
}

}  // namespace
