// kcdbg: the Kolcan source-level debugger.
#include <cstdio>
#include <filesystem>

#include "kcdbg/debugger_app.h"
#include "kcdbg/options.h"
#include "tui/app/run_on_console.h"

namespace {

constexpr int exitUsage = 2, exitNoSource = 1;

// Drive C: is the source's directory unless --root named one.
bool settleRoot(kcdbg::Options& o, const std::string& source) {
  if (o.root.empty()) {
    // A bare file name has an empty parent path, which here means the current directory.
    const std::filesystem::path directory = std::filesystem::path(source).parent_path();
    o.root = directory.empty() ? "." : directory.string();
  }
  // With an error_code a path that cannot be examined gives false instead of an exception.
  std::error_code ec;
  return std::filesystem::is_directory(o.root, ec);
}

}  // namespace

// Whatever ends in a message on stderr here is checked before the terminal is taken. A source that
// does not compile is no such case: its error travels in StartUp and the debugger opens all the
// same.
int main(int argc, char** argv) {
  kcdbg::Options options;
  std::string error;
  if (!kcdbg::parseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::fprintf(stderr, "kcdbg: %s\nTry 'kcdbg --help'.\n", error.c_str());
    return exitUsage;
  }
  if (options.help) {
    std::fputs(kcdbg::helpText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("kcdbg %s\n", KOLCAN_VERSION);
    return 0;
  }
  const auto source = kcdbg::findSource(options.source);
  if (!source) {
    std::fprintf(stderr, "kcdbg: no source %s\n", options.source.c_str());
    return exitNoSource;
  }
  // This fills in an empty options.root, so it has to come before StartUp copies it.
  if (!settleRoot(options, *source)) {
    std::fprintf(stderr, "kcdbg: the root %s is not a directory\n", options.root.c_str());
    return exitUsage;
  }
  kcdbg::StartUp start{kcdbg::loadProgram(*source), options.root, options.arguments};
  // The lambda moves start away, so it can build only one debugger; start itself lives in main
  // until runOnConsole returns.
  return tui::runOnConsole("kcdbg", [&start](std::unique_ptr<tui::Terminal> terminal) -> std::unique_ptr<tui::Program> {
    return std::make_unique<kcdbg::DebuggerApp>(std::move(terminal), std::move(start));
  });
}
