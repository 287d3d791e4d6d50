// kcrun as a user runs it: what it refuses, how piped input and its end
// are read, faults, the limits of drive C:, and its options. One row each.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/runner/kcrun_process.h"
#include "tests/support/test_files.h"

namespace runnertest {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// mov dx,name; mov ax,3D00h; int 21h; mov ah,4Ch; int 21h: exits with AL,
// the handle or the DOS error. The name follows at 10Ch.
std::string opening(const std::string& name) {
  // The code is 3+3+2+2+2 = 12 bytes, so the name lands at 100h + 0Ch, the address put in DX; a
  // change to the code must change that address too. The s suffix keeps the zero byte inside the
  // literal, and DOS needs the closing NUL.
  return "\xBA\x0C\x01\xB8\x00\x3D\xCD\x21\xB4\x4C\xCD\x21"s + name + '\0';
}
// Three keys through 07h, each written back through 02h, then exit.
const std::string echoThree = "\xB9\x03\x00\xB4\x07\xCD\x21\x88\xC2\xB4\x02\xCD\x21\xE2\xF4\xB4\x4C\xCD\x21"s;

struct Row {
  const char* what;
  std::vector<std::string> args;  // P.COM is the program below, in the run's directory
  std::string program;            // bytes of P.COM
  std::string input;
  int exitCode;
  std::string errHas = {};  // a part of standard error
  std::string out = {};     // standard output, when checked
  // An empty out cannot tell "must print nothing" from "not checked", hence a flag of its own.
  bool checkOut = false;
  std::string stdoutTo = {};  // standard output to this file instead
};

const Row rows[] = {
    // clang-format off
    {"a missing file", {"NONE.COM"}, "", "", 251, "NONE.COM cannot be run"},
    {"a directory", {"."}, "", "", 251, "it is a directory"},
    {"an empty file", {"P.COM"}, "", "", 251, "the file is empty"},
    {"a file above 65,280 bytes", {"P.COM"}, std::string(65281, '\x90'), "", 251, "more than a .COM program may"},
    {"an unknown option", {"--fast", "P.COM"}, "\xC3", "", 250, "unknown option --fast"},
    {"a tick count that is no number", {"--ticks", "x", "P.COM"}, "\xC3", "", 250, "--ticks needs"},
    {"no program", {}, "", "", 250, "no program named"},
    {"a key read past the end of piped input", {"P.COM"}, "\xB4\x01\xCD\x21\xCD\x20", "", 253, "standard input ended"},
    {"3Fh at the end of piped input returns AX 0",
     {"P.COM"}, "\x33\xDB\xB9\x04\x00\xBA\x00\x02\xB4\x3F\xCD\x21\xB4\x4C\xCD\x21"s, "", 0, ""},
    {"0Bh at the end of piped input gives AL 0", {"P.COM"}, "\xB4\x0B\xCD\x21\xB4\x4C\xCD\x21", "", 0, ""},
    {"06h at the end of piped input reports no key", {"P.COM"}, "\xB2\xFF\xB4\x06\xCD\x21\xB4\x4C\xCD\x21", "", 0, ""},
    {"a lone LF is read as CR", {"P.COM"}, echoThree, "a\nb", 'b', "", "a\rb", true},
    {"the LF of CR LF is a byte of its own", {"P.COM"}, echoThree, "a\r\nb", '\n', "", "a\r\n", true},
    {"an illegal instruction", {"P.COM"}, "\x0F\x0B", "", 252, "illegal instruction 0F 0B at 1000:0100"},
    {"a function not offered", {"P.COM"}, "\xB4\x7F\xCD\x21", "", 252, "INT 21h function 7Fh is not served at 1000:0102"},
    {"a fault shows the registers", {"P.COM"}, "\xBB\x34\x12\x0F\x0B", "", 252, "BX=1234"},
    {"--max-instructions stops a runaway program", {"--max-instructions", "1000", "P.COM"}, "\xEB\xFE", "", 255,
     "no exit within 1000 instructions"},
    {"\"..\" stops at C:\\", {"P.COM"}, opening("..\\..\\ETC\\PASSWD"), "", 3, ""},
    {"another drive is a missing path", {"P.COM"}, opening("D:\\P.COM"), "", 3, ""},
    {"a host path outside the root is a missing path", {"P.COM"}, opening("/etc/passwd"), "", 3, ""},
    {"a link out of the root is not followed", {"P.COM"}, opening("OUT.TXT"), "", 2, ""},
    {"a handler of INT 1Ch runs at each tick of the real clock",
     {"P.COM"}, "\xBA\x16\x01\xB8\x1C\x25\xCD\x21\x80\x3E\x1C\x01\x03\x72\xF9\xA0\x1C\x01\xB4\x4C\xCD\x21\x2E\xFE\x06\x1C\x01\xCF\x00"s,
     "", 3, ""},
    {"a handler of INT 1Ch counts five ticks while the program waits through INT 1Ah", {"P.COM"},
     "\xB8\x1C\x25\xBA\x21\x01\xCD\x21\xFB\x30\xE4\xCD\x1A\x89\xD6\x30\xE4\xCD\x1A\x29\xF2\x83\xFA\x05\x72\xF5\xA1\x27\x01\xB4\x4C\xCD\x21\x2E\xFF\x06\x27\x01\xCF\x00\x00"s,
     "", 5, ""},
    {"a full disk under standard output is said once; the exit code stays the program's", {"P.COM"},
     "\xBA\x0C\x01\xB4\x09\xCD\x21\xB8\x07\x4C\xCD\x21Hi$"s, "", 7, "standard output cannot be written (No space left on device)",
     "", false, "/dev/full"},
    {"a divide overflow ends the program with DOS's message", {"P.COM"}, "\x33\xC9\xF6\xF1", "", 136, "Divide overflow"},
    // clang-format on
};

TEST(Kcrun, BadInputsAndEdges) {
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    kolcantest::TempDirectory directory("kcrun-test");
    // Decided by the arguments and not by an empty program, since the row for an empty file needs
    // P.COM to exist with no bytes in it.
    if (std::find(row.args.begin(), row.args.end(), "P.COM") != row.args.end())
      kolcantest::writeWholeFile(directory.path() / "P.COM", row.program);
    // The link is there for each row, though one row opens it: that open must give error 2, file
    // not found, and not a handle.
    fs::create_symlink("/etc/passwd", directory.path() / "OUT.TXT");
    KcrunRun run = runKcrun(row.args, row.input, directory.path(), row.stdoutTo);
    EXPECT_EQ(run.exitCode, row.exitCode) << run.err;
    // An empty errHas is found at position 0, so a row without a message passes here on its exit
    // code alone.
    EXPECT_NE(run.err.find(row.errHas), std::string::npos) << run.err;
    if (row.checkOut) {
      EXPECT_EQ(run.out, row.out);
    }
  }
}

// mov cl,[80h]; xor ch,ch; mov dx,81h; mov bx,1; mov ah,40h; int 21h; int 20h
const std::string writeTail = "\x8A\x0E\x80\x00\x32\xED\xBA\x81\x00\xBB\x01\x00\xB4\x40\xCD\x21\xCD\x20"s;

TEST(Kcrun, TheCommandTailIsTheArgumentsInMazowia) {
  kolcantest::TempDirectory directory("kcrun-test");
  kolcantest::writeWholeFile(directory.path() / "P.COM", writeTail);
  // The arguments go in as UTF-8. The tail has a space before each one, and the three two-byte
  // letters become one Mazowia byte each: C5 BC to A7, C3 B3 to A2, C5 82 to 92.
  KcrunRun run = runKcrun({"P.COM", "ala", "\xC5\xBC\xC3\xB3\xC5\x82w"}, "", directory.path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, " ala \xA7\xA2\x92w");
}

TEST(Kcrun, OptionsRootDumpScreenAndTrace) {
  kolcantest::TempDirectory directory("kcrun-test");
  // A.TXT lies in c and P.COM beside it, so exit code 5, the first handle after the five standard
  // ones, shows that --root moved drive C: while the program was still found by its host path.
  fs::create_directory(directory.path() / "c");
  kolcantest::writeWholeFile(directory.path() / "c" / "A.TXT", "x");
  kolcantest::writeWholeFile(directory.path() / "P.COM", opening("A.TXT"));
  const std::string dump = (directory.path() / "screen.txt").string();
  KcrunRun run = runKcrun({"--root", "c", "--trace", "--dump-screen", dump, "P.COM"}, "", directory.path());
  EXPECT_EQ(run.exitCode, 5) << run.err;
  // The two moves before the call take 6 bytes, so the INT itself is at 106h.
  EXPECT_NE(run.err.find("INT 21h at 1000:0106 AX=3D00"), std::string::npos) << run.err;
  // Nothing was written, and trailing blanks are dropped, which leaves 25 bare line ends.
  EXPECT_EQ(kolcantest::readWholeFile(dump), std::string(25, '\n'));

  // 3+2+2+1 bytes of code put the text at 108h, as DX says.
  kolcantest::writeWholeFile(directory.path() / "H.COM", "\xBA\x08\x01\xB4\x09\xCD\x21\xC3Hi \x9E$"s);
  run = runKcrun({"--dump-screen", dump, "H.COM"}, "", directory.path());
  EXPECT_EQ(run.out, "Hi \x9E");
  // Standard output keeps the raw byte 9E, while the dump turns it into UTF-8, C5 9B.
  EXPECT_EQ(kolcantest::readWholeFile(dump), "Hi \xC5\x9B\n" + std::string(24, '\n'));
}

// --max-instructions is exact: --trace=cpu shows that many instructions,
// served INT 21h calls among them, and the output of those that ran.
TEST(Kcrun, TheInstructionLimitIsExactAndTheCpuTraceShowsEachInstruction) {
  kolcantest::TempDirectory directory("kcrun-test");
  // mov dl,'x'; mov ah,2; int 21h; jmp back to the start
  kolcantest::writeWholeFile(directory.path() / "P.COM", "\xB2x\xB4\x02\xCD\x21\xEB\xF8"s);
  for (int limit : {1, 7, 1000}) {
    SCOPED_TRACE(limit);
    KcrunRun run =
        runKcrun({"--trace=cpu", "--max-instructions", std::to_string(limit), "P.COM"}, "", directory.path());
    EXPECT_EQ(run.exitCode, 255);
    size_t lines = 0;
    for (size_t at = run.err.find("1000:"); at != std::string::npos; at = run.err.find("\n1000:", at + 1)) ++lines;
    EXPECT_EQ(lines, static_cast<size_t>(limit));
    EXPECT_EQ(run.out, std::string(static_cast<size_t>(limit + 1) / 4, 'x'));  // the INT is the third of four
  }
  KcrunRun run = runKcrun({"--trace=cpu", "--max-instructions", "3", "P.COM"}, "", directory.path());
  EXPECT_EQ(run.err.rfind("1000:0100  B2 78", 0), 0u) << run.err;
  EXPECT_NE(run.err.find("int 0x21"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("AX=0200"), std::string::npos) << run.err;
}

TEST(Kcrun, HelpListsTheOwnExitCodesAndVersionTheRelease) {
  kolcantest::TempDirectory directory("kcrun-test");
  KcrunRun help = runKcrun({"--help"}, "", directory.path());
  EXPECT_EQ(help.exitCode, 0);
  for (const char* code : {"130", "136", "250", "251", "252", "253", "254", "255"})
    EXPECT_NE(help.out.find(code), std::string::npos);
  KcrunRun version = runKcrun({"--version"}, "", directory.path());
  // rfind from position 0 can match only at the start, so this tests the prefix and leaves the
  // version number free to change.
  EXPECT_EQ(version.out.rfind("kcrun ", 0), 0u);
}

}  // namespace
}  // namespace runnertest
