// kcdbg running a program to its end against kcrun running the same .COM,
// each in a pseudo-terminal of its own, taking turns: kcrun from the fork
// to its end; kcdbg from F9 (typed once its first screen is up) until the
// message of the program's exit code appears, once with no breakpoint and
// once with a breakpoint (F2) on the line no run reaches. The medians and
// kcdbg's speed as a share of kcrun's are printed. Without kcdbg, kcrun's
// side alone.
// Usage: kcdbg_run_bench PROGRAM.KCI [path-to-kcdbg] [path-to-kcrun] [runs]
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "bench/support/pty_program.h"
#include "compiler/compile_program.h"
#include "kcdbg_screen.h"
#include "timing.h"
#include "unreached_copy.h"

namespace {

using namespace std::chrono_literals;
using bench::Clock;
using bench::PtyProgram;

// The start of kcdbg's message at the program's end.
constexpr std::string_view endMessage = "zakonczyl dzialanie";
constexpr auto longestRun = 120s;

double secondsSince(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// kcrun from its start to its end; negative when it did not end.
double kcrunRun(const std::string& kcrun, const std::string& com) {
  PtyProgram program({kcrun, com});
  Clock::time_point ended;
  if (!program.started() || !program.waitForEnd(longestRun, ended)) return -1;
  return secondsSince(program.startedAt(), ended);
}

// kcdbg from F9 to the exit message; before F9, the keys that set the
// breakpoint on the line (0: none). Negative when the message never came.
double kcdbgRun(const std::string& kcdbg, const std::string& source, int breakpointLine) {
  PtyProgram program({kcdbg, source});
  Clock::time_point at;
  if (!program.started() || !program.waitFor(kcdbgbench::kcdbgFullScreen, 5s, at)) return -1;
  if (breakpointLine > 0) {
    std::string keys(kcdbgbench::key::ctrlPgUp);
    for (int line = 1; line < breakpointLine; ++line) keys += kcdbgbench::key::down;
    program.type(keys + std::string(kcdbgbench::key::f2));
  }
  const Clock::time_point pressed = Clock::now();
  program.type(kcdbgbench::key::f9);
  if (!program.waitFor(endMessage, longestRun, at)) return -1;
  return secondsSince(pressed, at);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: kcdbg_run_bench PROGRAM.KCI [path-to-kcdbg] [path-to-kcrun] [runs]\n");
    return 2;
  }
  const std::string text = kolcantest::readWholeFile(argv[1]);
  const std::string kcdbg = bench::programPath(argc, argv, 2, "kcdbg");
  const std::string kcrun = bench::programPath(argc, argv, 3, "kcrun");
  const int runs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 5;
  const kolcantest::TempDirectory work("kcdbg_run_bench");
  std::filesystem::current_path(work.path());
  const int unreached = kcdbgbench::writeUnreachedCopy(text, "PROG.KCI");
  const kc::CompiledProgram compiled = kc::compileInMemory("PROG.KCI");
  if (compiled.exitCode != 0 || !compiled.com) {
    std::fprintf(stderr, "kcdbg_run_bench: %s does not compile:\n%s", argv[1], compiled.printed.c_str());
    return 2;
  }
  kolcantest::writeWholeFile("PROG.COM", std::string(compiled.com->begin(), compiled.com->end()));
  const bool withKcdbg = std::filesystem::exists(kcdbg);
  std::vector<kcdbgbench::Way> ways{{"kcrun", [&] { return kcrunRun(kcrun, "PROG.COM"); }}};
  if (withKcdbg) {
    ways.push_back({"kcdbg F9, no breakpoint", [&] { return kcdbgRun(kcdbg, "PROG.KCI", 0); }, 0.9});
    ways.push_back({"kcdbg F9, unreached breakpoint", [&] { return kcdbgRun(kcdbg, "PROG.KCI", unreached); }, 0.5});
  }
  if (!kcdbgbench::timeInTurns(ways, runs, "kcdbg_run_bench")) return 1;
  kcdbgbench::printAgainstFirst(ways);
  if (!withKcdbg) std::printf("kcdbg: not built (%s), only kcrun timed\n", kcdbg.c_str());
  return 0;
}
