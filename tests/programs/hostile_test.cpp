// Programs that attack the machine: code that runs away, rewrites itself
// under the processor, leaves its segment or lands in the BIOS. Each runs
// in kcrun as a process under --max-instructions and must end with its
// exit code, keep the output it wrote, and stay within a bound of memory.
#include <gtest/gtest.h>

#include "tests/compiler/support/compile_run.h"
#include "tests/runner/support/kcrun_process.h"
#include "tests/support/test_files.h"

namespace programs {
namespace {

using kctest::hexBytes;

constexpr const char* instructionLimit = "3000000";
// The machine's megabyte, the decode cache and the program itself, with
// room to spare. The peak a child reports counts the test's own memory at
// the spawn too, which under AddressSanitizer is far above this: there the
// bound is not checked.
constexpr long memoryBoundKilobytes = 64 * 1024;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool checkMemory = false;
#else
constexpr bool checkMemory = true;
#endif

struct Hostile {
  const char* what;
  kctest::Bytes program;
  int exitCode;
  std::string out;          // standard output, kept whatever the end
  std::string errHas = {};  // a part of standard error
};

kctest::Bytes compiled(const std::vector<std::string>& lines) {
  auto result = kctest::compileSource(kctest::source(lines));
  EXPECT_EQ(result.exitCode, 0) << result.printed;
  return result.com;
}

TEST(Hostile, ProgramsThatAttackTheMachineEndWithinBounds) {
  const Hostile rows[] = {
      {"a runaway into zero bytes after its text (no KONIEC)", compiled({"PISZL Ala ma kota", "AX=0"}), 255,
       "Ala ma kota\r\n", "no exit within 3000000 instructions"},
      // Far calls to a RETF written at each of 28K paragraphs, over and over.
      {"a RETF called at each of 28K paragraphs in a cycle",
       hexBytes("BB 00 20 8E C3 26 C6 06 00 00 CB 89 1E 21 01 FF 1E 1F 01 43 81 FB 00 90 72 E9 BB 00 20 EB E4 00 00 "
                "00 00"),
       255, ""},
      // mov al,imm; inc byte [the imm]; cmp al,200; jb back: exits with 200.
      {"a loop that rewrites an immediate of its own code", hexBytes("B0 00 FE 06 01 01 3C C8 72 F6 B4 4C CD 21"), 200,
       ""},
      // Counts to 1000, then makes its backward jump jump forward to the exit.
      {"a loop that patches its own jump",
       hexBytes("31 C9 41 81 F9 E8 03 75 05 C6 06 11 01 01 90 90 EB F0 90 88 C8 B4 4C CD 21"), 1000 & 0xFF, ""},
      // mov byte [next+1],42; next: mov al,7: the new immediate runs.
      {"a store into the instruction that follows", hexBytes("C6 06 06 01 2A B0 07 B4 4C CD 21"), 42, ""},
      // Copies itself over itself, the exit code after the REP changed from 1 to 9.
      {"REP MOVSB over its own code",
       hexBytes("FC BE 12 01 BF 00 01 B9 12 00 F3 A4 B0 01 B4 4C CD 21 FC BE 12 01 BF 00 01 B9 12 00 F3 A4 B0 09 B4 "
                "4C CD 21"),
       9, ""},
      // Writes an exit at 0000, two NOPs at FFFEh and jumps there.
      {"running past offset FFFFh wraps IP to 0000",
       hexBytes("C7 06 00 00 B8 2A C7 06 02 00 4C CD C6 06 04 00 21 C7 06 FE FF 90 90 E9 E4 FE"), 42, ""},
      {"a far jump into the BIOS's stub area", hexBytes("BA 0C 01 B4 09 CD 21 EA 00 00 00 F0 48 69 24"), 252, "Hi",
       "a jump into the BIOS's stubs at F000:0000"},
      // Its INT 0 handler divides by zero again, 1000 times deep, then exits.
      {"a divide overflow inside its own handler",
       hexBytes("B8 00 25 BA 0E 01 CD 21 31 DB 30 C9 F6 F1 43 81 FB E8 03 74 04 30 C9 F6 F1 88 D8 B4 4C CD 21"),
       1000 & 0xFF, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    kolcantest::TempDirectory directory("hostile");
    kolcantest::writeWholeFile(directory.path() / "P.COM", std::string(row.program.begin(), row.program.end()));
    auto run = runnertest::runKcrun({"--max-instructions", instructionLimit, "P.COM"}, "", directory.path());
    EXPECT_EQ(run.exitCode, row.exitCode) << run.err;
    EXPECT_EQ(run.out, row.out);
    EXPECT_NE(run.err.find(row.errHas), std::string::npos) << run.err;
    if (checkMemory) {
      EXPECT_LT(run.maxResidentKilobytes, memoryBoundKilobytes);
    }
  }
}

}  // namespace
}  // namespace programs
