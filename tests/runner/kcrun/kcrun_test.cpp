// kcrun as a user runs it: what it refuses, how piped input and its end
// are read, faults, the limits of drive C:, and its options. One row each.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/runner/support/kcrun_process.h"
#include "tests/support/test_files.h"

namespace runnertest {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// mov dx,name; mov ax,3D00h; int 21h; mov ah,4Ch; int 21h: exits with AL,
// the handle or the DOS error. The name follows at 10Ch.
std::string opening(const std::string& name) {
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
    {"--root as the last word", {"--root"}, "", "", 250, "--root needs a directory"},
    {"--root= with nothing after it", {"--root=", "P.COM"}, "\xC3", "", 250, "--root needs a directory"},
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
    if (std::find(row.args.begin(), row.args.end(), "P.COM") != row.args.end())
      kolcantest::writeWholeFile(directory.path() / "P.COM", row.program);
    fs::create_symlink("/etc/passwd", directory.path() / "OUT.TXT");
    KcrunRun run = runKcrun(row.args, row.input, directory.path(), row.stdoutTo);
    EXPECT_EQ(run.exitCode, row.exitCode) << run.err;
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
  KcrunRun run = runKcrun({"P.COM", "ala", "\xC5\xBC\xC3\xB3\xC5\x82w"}, "", directory.path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, " ala \xA7\xA2\x92w");
}

TEST(Kcrun, OptionsRootDumpScreenAndTrace) {
  kolcantest::TempDirectory directory("kcrun-test");
  fs::create_directory(directory.path() / "c");
  kolcantest::writeWholeFile(directory.path() / "c" / "A.TXT", "x");
  kolcantest::writeWholeFile(directory.path() / "P.COM", opening("A.TXT"));
  const std::string dump = (directory.path() / "screen.txt").string();
  KcrunRun run = runKcrun({"--root", "c", "--trace", "--dump-screen", dump, "P.COM"}, "", directory.path());
  EXPECT_EQ(run.exitCode, 5) << run.err;
  EXPECT_NE(run.err.find("INT 21h at 1000:0106 AX=3D00"), std::string::npos) << run.err;
  EXPECT_EQ(kolcantest::readWholeFile(dump), std::string(25, '\n'));

  // 09h to standard output, a file here, leaves the screen alone; INT 10h's teletype shows.
  kolcantest::writeWholeFile(directory.path() / "H.COM",
                             "\xBA\x0D\x01\xB4\x09\xCD\x21\xB8\x9E\x0E\xCD\x10\xC3Hi \x9E$"s);
  run = runKcrun({"--dump-screen", dump, "H.COM"}, "", directory.path());
  EXPECT_EQ(run.out, "Hi \x9E");
  EXPECT_EQ(kolcantest::readWholeFile(dump), "\xC5\x9B\n" + std::string(24, '\n'));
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

// Reads standard input once (3Fh, up to 200 bytes), then writes what it read
// and "|", Mazowia s-acute, CR LF, "x", CR to standard output and to a new
// file OUT.BIN; exits 0.
const std::string copyToBoth =
    "\xB4\x3F\x31\xDB\xB9\xC8\x00\xBA\x4F\x01\xCD\x21\x89\xC6\xB4\x3C\x31\xC9\xBA\x41\x01\xCD\x21\x89\xC7"
    "\xBB\x01\x00\xE8\x0E\x00\x89\xFB\xE8\x09\x00\xB4\x3E\xCD\x21\xB8\x00\x4C\xCD\x21\xB4\x40\x89\xF1\xBA"
    "\x4F\x01\xCD\x21\xB4\x40\xB9\x06\x00\xBA\x49\x01\xCD\x21\xC3OUT.BIN\0|\x9E\r\nx\r"s;
const std::string copyWrites = "|\x9E\r\nx\r";

struct TextCase {
  const char* what;
  std::vector<std::string> args;
  std::string input, file, out;
};

// "\xE2\x82\xAC" (the euro sign) is no character of the screen's set: its bytes stay bytes.
const TextCase textCases[] = {
    {"byte-exact by default",
     {"P.COM"},
     "Za\xC5\xBC\r\nb\nc\rd",
     "Za\xC5\xBC\r\nb\nc\rd" + copyWrites,
     "Za\xC5\xBC\r\nb\nc\rd" + copyWrites},
    {"--text: UTF-8 and Enter in, UTF-8 and LF out; the file gets the bytes",
     {"--text", "P.COM"},
     "Zażółć│€\r\nb\nc\rd",
     "Za\xA7\xA2\x92\x8D\xB3\xE2\x82\xAC\rb\rc\rd" + copyWrites,
     "Zażółć│Γé¼\rb\rc\rd|ś\nx\r"},
    {"--text: a lead byte at the end of input is a byte",
     {"--text", "P.COM"},
     "a\xC5",
     "a\xC5" + copyWrites,
     "a┼|ś\nx\r"},
};

TEST(Kcrun, TextModeMapsStandardInputAndOutputOnly) {
  for (const auto& c : textCases) {
    SCOPED_TRACE(c.what);
    kolcantest::TempDirectory directory("kcrun-test");
    kolcantest::writeWholeFile(directory.path() / "P.COM", copyToBoth);
    KcrunRun run = runKcrun(c.args, c.input, directory.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(kolcantest::readWholeFile(directory.path() / "OUT.BIN"), c.file);
    EXPECT_EQ(run.out, c.out);
  }
}

// Through pipes, as a script runs it: a letter whose bytes come in two
// writes is still one letter.
TEST(Kcrun, TextModeThroughPipes) {
  struct Case {
    const char* producer;
    std::string file, out;
  };
  const Case cases[] = {
      {"printf 'a\\r\\nb\\n'", "a\rb\r" + copyWrites, "a\rb\r|ś\nx\r"},
      {"{ printf '\\305'; sleep 0.2; printf '\\274\\n'; }", "\xA7\r" + copyWrites, "ż\r|ś\nx\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.producer);
    kolcantest::TempDirectory directory("kcrun-test");
    kolcantest::writeWholeFile(directory.path() / "P.COM", copyToBoth);
    EXPECT_EQ(runShell(std::string(c.producer) + " | \"$KCRUN\" --text P.COM | cat > out", directory.path()), 0);
    EXPECT_EQ(kolcantest::readWholeFile(directory.path() / "OUT.BIN"), c.file);
    EXPECT_EQ(kolcantest::readWholeFile(directory.path() / "out"), c.out);
  }
}

size_t countOf(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Standard output closed, full, or its reader gone, under a program that
// writes 128 KiB in four calls and exits 7: the first two are said once, the
// last as pipes do (| head) not at all; the status stays the program's.
TEST(Kcrun, StandardOutputThatCannotBeWrittenIsSaidOnce) {
  struct Case {
    const char* line;
    size_t said;
  };
  const Case cases[] = {
      {"\"$KCRUN\" P.COM >&- 2>err; echo $? > status", 1},
      {"\"$KCRUN\" P.COM >/dev/full 2>err; echo $? > status", 1},
      {"{ \"$KCRUN\" P.COM 2>err; echo $? > status; } | head -c1 > /dev/null", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    kolcantest::TempDirectory directory("kcrun-test");
    kolcantest::writeWholeFile(
        directory.path() / "P.COM",
        "\xBD\x04\x00\xB4\x40\xBB\x01\x00\xB9\x00\x80\x31\xD2\xCD\x21\x4D\x75\xF1\xB8\x07\x4C\xCD\x21"s);
    runShell(c.line, directory.path());
    const std::string err = kolcantest::readWholeFile(directory.path() / "err");
    EXPECT_EQ(kolcantest::readWholeFile(directory.path() / "status"), "7\n");
    EXPECT_EQ(countOf(err, "standard output cannot be written"), c.said) << err;
    EXPECT_EQ(countOf(err, "kcrun:"), c.said) << err;
  }
}

// Three Ctrl-C typed at once reach kcrun in one read: each counts, with the
// keys taken by a DOS read and on the screen alike.
TEST(Kcrun, ThreeCtrlCInOneBurstStopTheRun) {
  const std::pair<const char*, std::string> programs[] = {
      {"a key read through 08h, then a loop", "\xB4\x08\xCD\x21\xEB\xFE"s},
      {"the screen set through INT 10h, then a loop", "\xB8\x03\x00\xCD\x10\xEB\xFE"s},
  };
  for (const auto& [what, program] : programs) {
    SCOPED_TRACE(what);
    kolcantest::TempDirectory directory("kcrun-test");
    kolcantest::writeWholeFile(directory.path() / "P.COM", program);
    EXPECT_EQ(runKcrunOnTerminal({"P.COM"}, directory.path(), "\x03\x03\x03"), 254);
  }
}

TEST(Kcrun, HelpListsTheOwnExitCodesAndVersionTheRelease) {
  kolcantest::TempDirectory directory("kcrun-test");
  KcrunRun help = runKcrun({"--help"}, "", directory.path());
  EXPECT_EQ(help.exitCode, 0);
  for (const char* code : {"130", "136", "250", "251", "252", "253", "254", "255"})
    EXPECT_NE(help.out.find(code), std::string::npos);
  KcrunRun version = runKcrun({"--version"}, "", directory.path());
  EXPECT_EQ(version.out.rfind("kcrun ", 0), 0u);
}

}  // namespace
}  // namespace runnertest
