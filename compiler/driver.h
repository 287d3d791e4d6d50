// The whole kc run: banner, name, listing, configuration, both passes and
// the summary. Runs in-process; returns the exit code.
#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "compiler/compile_state.h"

namespace kc {

struct DriverIo {
  std::FILE* in = stdin;                                    // the prompt's answer
  std::FILE* out = stdout;                                  // everything kc prints
  std::FILE* diagnostics = nullptr;                         // errors and warnings for editors (kc: stderr)
  std::function<void(const StatementRecord&)> onStatement;  // optional
};

// args: the command line without the program name (only the first counts).
int runCompiler(const std::vector<std::string>& args, const DriverIo& io);

}  // namespace kc
