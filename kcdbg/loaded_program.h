// A source compiled for the debugger: the .COM bytes kc would write, the
// stepping engine's table of it and, when it does not compile, where kc
// stopped and what it said.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "compiler/compile_program.h"
#include "runner/debug/program_table.h"

namespace kcdbg {

struct SourceError {
  std::string file;  // as kc names it
  uint32_t line = 0, column = 0;
  std::string message;  // kc's own text, as it prints it
};

struct LoadedProgram {
  std::string source;  // the host path of the main source
  std::vector<uint8_t> com;
  runner::debug::ProgramTable table;  // the main source alone when it did not compile
  std::optional<SourceError> error;
};

// The source a name means as kc finds it (".KCI" added to a name without
// an extension, then matched as DOS would), or nothing.
std::optional<std::string> findSource(const std::string& name);

// Compiles the source (found by findSource) in memory.
LoadedProgram loadProgram(const std::string& source);

}  // namespace kcdbg
