/*
 * Compiles a source, works out where its data begins and runs the result in the caller's machine.
 * When compilation fails the test is marked as failed and run keeps its defaults.
 */
#include "tests/programs/run_program.h"

#include <gtest/gtest.h>

namespace programs {

ProgramRun compileAndRun(runnertest::DosMachine& machine, const std::string& source) {
  ProgramRun program;
  program.compiled = kctest::compileSource(source);
  EXPECT_EQ(program.compiled.exitCode, 0) << program.compiled.printed;
  if (program.compiled.exitCode != 0) return program;
  uint16_t codeSize = 0;
  // The last emitting record holds the full code size: 50h bytes put the data at 150h.
  for (const auto& record : program.compiled.statements)
    if (record.pass == kc::Pass::Emitting) codeSize = record.codeAfter;
  program.dataBase = static_cast<uint16_t>(0x100 + codeSize);
  program.run = machine.run(program.compiled.com);
  return program;
}

void expectCleanExit(const ProgramRun& program) {
  EXPECT_EQ(program.run.fault, "");
  EXPECT_TRUE(program.run.exited);
}

}  // namespace programs
