// A kc compile in memory, for the tools built on the compiler: what kc
// prints, its diagnostics, the .COM bytes it would write (nothing is
// written) and, when asked, the program map. Source files are read from the
// host file system as kc reads them.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "compiler/program_map.h"

namespace kc {

// What to compile for. Callers name the members they set, so a way to read
// files other than the host's can join later without changing them.
struct CompileRequest {
  bool wantMap = false;
};

struct CompiledProgram {
  int exitCode = 0;
  std::string printed;                      // kc's standard output, LF line ends
  std::vector<std::string> diagnostics;     // its standard-error lines
  std::optional<std::vector<uint8_t>> com;  // what kc would leave in the .COM; none when it would make none
  std::optional<ProgramMap> map;            // asked for, and the compile succeeded
};

// Compiles sourcePath as `kc sourcePath` would, with the general reader.
CompiledProgram compileInMemory(const std::string& sourcePath, const CompileRequest& request = {});

}  // namespace kc
