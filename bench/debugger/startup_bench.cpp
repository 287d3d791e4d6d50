// Start-up of kcdbg to its first full screen, in a pseudo-terminal: from
// the fork until the status line's last label has been written, which the
// program draws as the bottom row of its first frame. kcdbg opens the
// program given (compiling it in memory) before it draws.
// Usage: kcdbg_startup_bench PROGRAM.KCI [path-to-kcdbg] [runs]
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "bench/support/pty_program.h"
#include "kcdbg_screen.h"
#include "tests/support/test_files.h"
#include "timing.h"

namespace {

using namespace std::chrono_literals;

constexpr double targetMs = 20;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: kcdbg_startup_bench PROGRAM.KCI [path-to-kcdbg] [runs]\n");
    return 2;
  }
  const std::string kcdbg = bench::programPath(argc, argv, 2, "kcdbg");
  const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 50;
  if (!std::filesystem::exists(kcdbg) || !std::filesystem::exists(argv[1])) {
    std::fprintf(stderr, "kcdbg_startup_bench: no %s\n", std::filesystem::exists(argv[1]) ? kcdbg.c_str() : argv[1]);
    return 2;
  }
  const std::string text = kolcantest::readWholeFile(argv[1]);
  const kolcantest::TempDirectory work("kcdbg_startup_bench");  // whatever kcdbg leaves, never in the tree
  std::filesystem::current_path(work.path());
  kolcantest::writeWholeFile("PROG.KCI", text);
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    bench::PtyProgram program({kcdbg, "PROG.KCI"});
    bench::Clock::time_point shown;
    if (!program.started() || !program.waitFor(kcdbgbench::kcdbgFullScreen, 5s, shown)) {
      std::fprintf(stderr, "kcdbg_startup_bench: %s showed no full screen\n", kcdbg.c_str());
      return 1;
    }
    times.push_back(std::chrono::duration<double, std::milli>(shown - program.startedAt()).count());
  }
  const kcdbgbench::Spread spread(times);
  std::printf("kcdbg start-up to first full screen, %s (target <= %.0f ms: %s)\n", spread.text("ms").c_str(), targetMs,
              spread.at(0.5) <= targetMs ? "met" : "missed");
  return 0;
}
