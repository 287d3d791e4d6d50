// The stepping engine's run against the machine's own, in one process on
// one program compiled in memory: Machine::run, Debugger::run with no
// breakpoint and Debugger::run with a breakpoint on the line no run
// reaches, in turns; the spreads and the engine's speed as a share of the
// machine's are printed.
// Usage: debugger_engine_speed PROGRAM.KCI [runs]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "compiler/compile_program.h"
#include "kcdbg/program_table_of_map.h"
#include "runner/debug/debugger.h"
#include "runner/host/line_host.h"
#include "timing.h"
#include "unreached_copy.h"

namespace {

// Output thrown away, no keys, no mouse: only the run is timed.
struct QuietHost {
  struct Discard : runner::Output {
    void write(int, std::string_view) override {}
  };
  struct NoKeys : runner::Input {
    bool redirected() const override { return true; }
    std::optional<uint16_t> next(int) override { return std::nullopt; }
    bool ended() const override { return true; }
  };
  struct NoMouse : runner::Mouse {
    State state() override { return {}; }
  };
  runner::RealClock clock{std::nullopt};
  Discard output;
  NoKeys keys;
  NoMouse mouse;
  runner::Host host{clock, keys, output, mouse};
};

struct Program {
  std::vector<uint8_t> com;
  runner::debug::ProgramTable table;
};

bool compile(const std::string& path, Program& program) {
  kc::CompileRequest request;
  request.wantMap = true;
  const kc::CompiledProgram compiled = kc::compileInMemory(path, request);
  if (compiled.exitCode != 0 || !compiled.com || !compiled.map) {
    std::fprintf(stderr, "debugger_engine_speed: the program does not compile:\n%s", compiled.printed.c_str());
    return false;
  }
  program = {*compiled.com, kcdbg::programTableOf(*compiled.map)};
  return true;
}

// The seconds a run to the program's end took; negative when it ended otherwise.
template <typename Run>
double seconds(Run run) {
  const auto start = std::chrono::steady_clock::now();
  const bool ended = run();
  return ended ? std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: debugger_engine_speed PROGRAM.KCI [runs]\n");
    return 2;
  }
  const std::string text = kolcantest::readWholeFile(argv[1]);
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  const kolcantest::TempDirectory work("debugger_engine_speed");
  const std::filesystem::path root = work.path();
  const uint32_t unreached = static_cast<uint32_t>(kcdbgbench::writeUnreachedCopy(text, root / "PROG.KCI"));
  Program program;
  if (!compile((root / "PROG.KCI").string(), program)) return 2;
  QuietHost host;
  const runner::RunOptions options{{}, 0, true};
  auto machine = [&] {
    runner::Computer computer(host.host, root, options);
    return computer.run(program.com).stop == runner::Stop::exited;
  };
  auto engine = [&](bool withBreakpoint) {
    runner::debug::Debugger d(host.host, root, options, program.com, program.table);
    if (withBreakpoint && !d.setBreakpoint(0, unreached).empty()) return false;
    return d.run().kind == runner::debug::DebugStop::Kind::ended;
  };
  std::vector<kcdbgbench::Way> ways{
      {"Machine::run", [&] { return seconds(machine); }},
      {"Debugger::run, no breakpoint", [&] { return seconds([&] { return engine(false); }); }},
      {"Debugger::run, unreached breakpoint", [&] { return seconds([&] { return engine(true); }); }},
  };
  if (!kcdbgbench::timeInTurns(ways, runs, "debugger_engine_speed")) return 1;
  kcdbgbench::printAgainstFirst(ways);
  return 0;
}
