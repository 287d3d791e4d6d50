// Kolcan programs compiled by kc in-process and run in the DOS machine.
#pragma once
#include <string>

#include "tests/compiler/support/compile_run.h"
#include "tests/runner/support/test_machine.h"
#include "tests/support/test_files.h"

namespace programs {

struct ProgramRun {
  kctest::CompileResult compiled;
  runnertest::RunResult run;
  uint16_t dataBase = 0;  // where the data area starts in the program's segment

  // The address of a data item at offset from the start of the data area.
  uint16_t data(uint16_t offset) const { return static_cast<uint16_t>(dataBase + offset); }
};

// Compiles source (a test fails when kc does) and runs it in machine.
ProgramRun compileAndRun(runnertest::DosMachine& machine, const std::string& source);

// Fails the test unless the run ended through function 4Ch without a fault.
void expectCleanExit(const ProgramRun& program);

}  // namespace programs
