// The driver: the name, the listing, KC.CFG, output naming, the summary and
// the exit codes, with the host rules around files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "common/dos_name.h"

#include "tests/compiler/support/compile_run.h"

namespace {

using kctest::compileInDir;
using kctest::hexBytes;
using kctest::source;
using Lines = std::vector<std::string>;
using namespace std::string_literals;

// Runs the whole compiler in a directory filled for each test, and checks what the user sees:
// printed lines, exit code and the files left behind. A run takes its name from the argument or
// the prompt, reads KC.CFG, announces source and output, compiles, and ends with the two lengths
// or an error. Several tests pass a callback that prepares the directory with links or a FIFO,
// which a plain map of files cannot express. Expected line positions count from the banner and the
// blank line after it.
const std::string banner = "Kompilator jezyka Kolcan 4";
// No line break follows the prompt, and typed input is not part of the captured output, so the
// next message continues on this same line.
const std::string prompt = "Podaj nazwe pliku do kompilacji: ";

// A bare LF, a CR LF and the end of input all count as an empty name. One file afterwards means
// that no .COM was made.
TEST(Driver, EmptyAnswerAtThePromptEndsQuietly) {
  for (const char* input : {"\n", "\r\n", ""}) {
    auto result = compileInDir({{"T.KCI", source({"NIC"})}}, {}, input);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.printed, banner + "\n\n" + prompt);
    EXPECT_EQ(result.filesAfter.size(), 1u);
  }
}

// The CR typed before the LF must not become part of the name. The source is shown as typed with
// .KCI added, while the output name is upper-cased.
TEST(Driver, NameTypedAtThePrompt) {
  auto result = compileInDir({{"prog.kci", source({"NIC"})}}, {}, "prog\r\n", "PROG.COM");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.lines, (Lines{banner, "", prompt + "Kompilacja pliku prog.KCI do pliku PROG.COM",
                                 "Dlugosc programu: 1 bajtow", "Dlugosc danych:   0 bajtow"}));
  EXPECT_EQ(result.com, hexBytes("90"));
}

// The bad KC.CFG would end a compilation with error 15, so exit code 0 shows that listing does not
// depend on it.
TEST(Driver, ListsSourceFiles) {
  auto result =
      compileInDir({{"a.kci", "12345"}, {"B.KCI", ""}, {"D.kci/x", ""}, {"c.txt", "x"}, {"KC.CFG", "bad"}}, {"*"});
  EXPECT_EQ(result.exitCode, 0);
  ASSERT_EQ(result.lines.size(), 7u);
  EXPECT_EQ(result.lines[2], "");
  EXPECT_EQ(result.lines[6], "");
  Lines entries(result.lines.begin() + 3, result.lines.begin() + 6);
  // The directory gives its entries in no fixed order, so they are sorted; by byte value capitals
  // come before small letters.
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries[0], "B.KCI\t0");
  // The size of a directory depends on the file system, so only the name and the tab are compared.
  EXPECT_EQ(entries[1].substr(0, 6), "D.kci\t");
  EXPECT_EQ(entries[2], "a.kci\t5");
}

// The shown text holds both names as printed; the written path uses host slashes and the case
// found on disk.
struct NamingCase {
  const char* what;
  std::string file;
  std::string argument;
  std::string shown;
  std::string written;
};

class OutputNaming : public testing::TestWithParam<NamingCase> {};

// The name printed is the file written: the written file is the only new
// one, its name is the printed one exactly, and its directory is the printed
// one as DOS would match it.
TEST_P(OutputNaming, ShowsAndWrites) {
  const auto& c = GetParam();
  auto result = compileInDir({{c.file, source({"NIC"})}}, {c.argument}, "", c.written);
  ASSERT_EQ(result.exitCode, 0) << result.printed;
  EXPECT_EQ(result.lines.at(2), "Kompilacja pliku " + c.shown);
  EXPECT_EQ(result.com, hexBytes("90"));
  EXPECT_EQ(result.filesAfter.size(), 2u);
  // The separator " do pliku " is 10 characters long, so adding 10 to its position leaves the
  // output name alone.
  std::string printed = c.shown.substr(c.shown.rfind(" do pliku ") + 10);
  std::replace(printed.begin(), printed.end(), '\\', '/');
  // Without a slash rfind returns npos, and adding 1 wraps it to 0, so the whole name counts as
  // the base name.
  const size_t printedBase = printed.rfind('/') + 1, writtenBase = c.written.rfind('/') + 1;
  EXPECT_EQ(printed.substr(printedBase), c.written.substr(writtenBase));
  EXPECT_TRUE(common::namesEqualIgnoringCase(printed.substr(0, printedBase), c.written.substr(0, writtenBase)));
}

// The source keeps the case and length typed, while the output is upper-cased and its base name
// cut to 8: longername gives LONGERNA.COM. Directories are not cut, as the 80-letter ones show. An
// existing directory keeps its own case on disk, so SRC\PROG.COM is written as src/PROG.COM.
INSTANTIATE_TEST_SUITE_P(
    Driver, OutputNaming,
    testing::Values(
        NamingCase{"extension added", "PROG.KCI", "PROG", "PROG.KCI do pliku PROG.COM", "PROG.COM"},
        NamingCase{"found ignoring case", "prog.kci", "Prog", "Prog.KCI do pliku PROG.COM", "PROG.COM"},
        NamingCase{"other extension kept", "x.src", "x.src", "x.src do pliku X.COM", "X.COM"},
        NamingCase{"backslash directory", "src/prog.kci", "src\\prog.kci", "src\\prog.kci do pliku SRC\\PROG.COM",
                   "src/PROG.COM"},
        NamingCase{"drive and backslashes", "a:/src/prog.kci", "a:\\src\\prog.kci",
                   "a:\\src\\prog.kci do pliku A:\\SRC\\PROG.COM", "a:/src/PROG.COM"},
        NamingCase{"slash directory", "examples/hello.kci", "examples/hello.kci",
                   "examples/hello.kci do pliku EXAMPLES/HELLO.COM", "examples/HELLO.COM"},
        NamingCase{"base name cut to 8", "longername.kci", "longername", "longername.KCI do pliku LONGERNA.COM",
                   "LONGERNA.COM"},
        NamingCase{"extension cut to 4", "prog.kcix", "prog.kcix", "prog.kcix do pliku PROG.COM", "PROG.COM"},
        NamingCase{"long path is not cut", std::string(80, 'd') + "/prog.kci", std::string(80, 'd') + "/prog.kci",
                   std::string(80, 'd') + "/prog.kci do pliku " + std::string(80, 'D') + "/PROG.COM",
                   std::string(80, 'd') + "/PROG.COM"},
        NamingCase{"long path gets the extension", std::string(80, 'd') + "/prog.kci", std::string(80, 'd') + "/prog",
                   std::string(80, 'd') + "/prog.KCI do pliku " + std::string(80, 'D') + "/PROG.COM",
                   std::string(80, 'd') + "/PROG.COM"}),
    [](const auto& info) { return kctest::caseName(info.param.what); });

// Exit code 1 is also the number of the unknown command error, so the text is needed to tell them
// apart.
TEST(Driver, MissingSource) {
  auto result = compileInDir({}, {"BRAK"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.lines, (Lines{banner, "", "Nie znalazlem pliku BRAK.KCI"}));
}

// A typed name can hold a NUL byte, which no file name does: cut there, it
// would name another file (and the .COM another one again).
TEST(Driver, NameWithANulByteIsNotFound) {
  // The existing file is called T because a C string call would read "T", NUL, "X.KCI" as just
  // that.
  auto result = compileInDir({{"T", source({"NIC"})}}, {}, "T\0X\n"s);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.lastLine(), prompt + "Nie znalazlem pliku T\0X.KCI"s);
  EXPECT_EQ(result.filesAfter.size(), 1u);
}

// The name is found, so this is a read error and not the message for a missing file.
TEST(Driver, SourceThatIsADirectory) {
  auto result = compileInDir({{"T.KCI/x", ""}}, {"T"});
  EXPECT_EQ(result.exitCode, 22);
  EXPECT_EQ(result.lastLine(), "Blad: Nie moge odczytac pliku T.KCI");
}

// Nothing is added to an empty program, not even an exit, yet the .COM is still created.
TEST(Driver, EmptySourceGivesEmptyCom) {
  auto result = compileInDir({{"T.KCI", ""}}, {"T"}, "", "T.COM");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(result.comWritten);
  EXPECT_TRUE(result.com.empty());
  EXPECT_EQ(result.lines.at(3), "Dlugosc programu: 0 bajtow");
  EXPECT_EQ(result.lines.at(4), "Dlugosc danych:   0 bajtow");
}

TEST(Driver, ReplacesAnExistingCom) {
  // The second argument has no effect. The 12 old bytes must shrink to one, so the file has to be
  // cut to its new length.
  auto result = compileInDir({{"T.KCI", source({"NIC"})}, {"T.COM", "old contents"}}, {"T", "ignored"}, "", "T.COM");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.com, hexBytes("90"));
}

// The .COM is written over, not emptied first: what the emitting pass wrote
// before an error is all that is left of a longer old one.
TEST(Driver, ErrorLeavesOnlyTheNewBytesOfAnExistingCom) {
  auto result = compileInDir({{"T.KCI", source({"NIC", "SKOK :BRAK"})}, {"T.COM", "old contents"}}, {"T"}, "", "T.COM");
  EXPECT_EQ(result.exitCode, 6);
  // If the old tail stayed, "ld contents" would follow the 90.
  EXPECT_EQ(result.com, hexBytes("90"));
}

struct ConfigCase {
  const char* what;
  std::string config;
  int exitCode;
  std::string lastLine;
};

class Config : public testing::TestWithParam<ConfigCase> {};

// The include directory shows in the message of a missing include.
TEST_P(Config, IsRead) {
  auto result = compileInDir({{"T.KCI", source({"#WSTAW LIB.KCI"})}, {"KC.CFG", GetParam().config}}, {"T"});
  EXPECT_EQ(result.exitCode, GetParam().exitCode);
  EXPECT_EQ(result.lastLine(), GetParam().lastLine);
  // Three lines are the banner, the blank and the error, so KC.CFG is read before the line that
  // announces the compilation.
  if (GetParam().exitCode == 15) {
    EXPECT_EQ(result.lines.size(), 3u) << "reported before any pass";
  }
}

// A first line must begin with a slash, or error 15 follows; other options are accepted and leave
// the plain name. An empty directory still gets the joining backslash, which makes it the root. In
// "\x1Amore" the escape ends at m, which is no hex digit; a text starting with a digit or a to f
// would be swallowed by it.
INSTANTIATE_TEST_SUITE_P(Driver, Config,
                         testing::Values(
                             // clang-format off
        ConfigCase{"empty", "", 15, "Blad: Blad w pliku konfiguracyjnym KC.CFG"},
        ConfigCase{"no slash", "IINC", 15, "Blad: Blad w pliku konfiguracyjnym KC.CFG"},
        ConfigCase{"other option", "/X", 14, "Blad: Brak pliku LIB.KCI"},
        ConfigCase{"slash alone", "/", 14, "Blad: Brak pliku LIB.KCI"},
        ConfigCase{"empty directory is the root", "/i", 14, "Blad: Brak pliku \\LIB.KCI"},
        ConfigCase{"first line only", "/IA:\\X\\\r\n/IB", 14, "Blad: Brak pliku A:\\X\\LIB.KCI"},
        ConfigCase{"line ends at LF or 1Ah", "/Iinc\n", 14, "Blad: Brak pliku inc\\LIB.KCI"},
        ConfigCase{"slash at the end is kept", "/Iinc/\x1Amore", 14, "Blad: Brak pliku inc/LIB.KCI"}),
                         // clang-format on
                         [](const auto& info) { return kctest::caseName(info.param.what); });

TEST(Driver, ConfigThatIsADirectoryCountsAsAbsent) {
  auto result = compileInDir({{"T.KCI", source({"NIC"})}, {"KC.CFG/x", ""}}, {"T"});
  EXPECT_EQ(result.exitCode, 0) << result.printed;
}

// The .COM never overwrites the source or a file it includes.
TEST(Driver, RefusesAnOutputThatIsASource) {
  auto itself = compileInDir({{"T.COM", source({"NIC"})}}, {"t.com"});
  EXPECT_EQ(itself.exitCode, 24);
  EXPECT_EQ(itself.lastLine(), "Blad: Plik wynikowy jest plikiem zrodlowym: T.COM");
  EXPECT_EQ(itself.filesAfter.at("T.COM"), source({"NIC"}));
}

TEST(Driver, RefusesAnOutputThatIsAnIncludedFile) {
  // The hard link gives one file two unrelated names, so comparing names would miss it and the
  // output would overwrite the library.
  auto result = compileInDir({{"T.KCI", source({"#WSTAW LIB.KCI"})}, {"LIB.KCI", source({"NIC"})}}, {"T"}, "", "",
                             [] { ASSERT_EQ(link("LIB.KCI", "T.COM"), 0); });
  EXPECT_EQ(result.exitCode, 24);
  EXPECT_EQ(result.filesAfter.at("LIB.KCI"), source({"NIC"}));
}

TEST(Driver, OutputThatCannotBeCreated) {
  auto result = compileInDir({{"T.KCI", source({"NIC"})}, {"T.COM/x", ""}}, {"T"});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.lastLine(), "Blad dyskowy!");
}

TEST(Driver, FifoWithoutReaderIsADiskError) {
  // Opening a FIFO for writing normally waits until a reader comes, so a blocking open would hang
  // this test instead of failing.
  auto result = compileInDir({{"T.KCI", source({"NIC"})}}, {"T"}, "", "", [] { ASSERT_EQ(mkfifo("T.COM", 0600), 0); });
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.lastLine(), "Blad dyskowy!");
}

TEST(Driver, FailedWriteIsADiskError) {
  // On Linux this device opens normally but refuses each write for lack of space, so the error
  // must come from writing and not from opening.
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  auto result =
      compileInDir({{"T.KCI", source({"NIC"})}}, {"T"}, "", "", [] { ASSERT_EQ(symlink("/dev/full", "T.COM"), 0); });
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.lastLine(), "Blad dyskowy!");
}

// Sizes are checked without 16-bit wrap-around: 65280 bytes of code and data
// fit above 100h, one more does not, and no .COM is written then.
TEST(Driver, ProgramMustFitIn64K) {
  // Each line holds 255 zeros, and 256 lines make 65280 bytes, which is 65536 less the 256 below
  // 100h. The NIC added later makes it 65281.
  std::string list = "# 0";
  for (int i = 1; i < 255; ++i) list += ",0";
  std::vector<std::string> lines(256, list);
  auto fits = compileInDir({{"T.KCI", source(lines)}}, {"T"}, "", "T.COM");
  EXPECT_EQ(fits.exitCode, 0) << fits.lastLine();
  EXPECT_EQ(fits.com.size(), 65280u);

  lines.push_back("NIC");
  auto tooLarge = compileInDir({{"T.KCI", source(lines)}}, {"T"}, "", "T.COM");
  EXPECT_EQ(tooLarge.exitCode, 21);
  EXPECT_EQ(tooLarge.lastLine(), "Blad: Program za duzy: kod i dane nie mieszcza sie w 64 KB");
  EXPECT_FALSE(tooLarge.comWritten);

  // 255 string variables: 65535 data bytes, which the 16-bit count still holds.
  std::vector<std::string> strings;
  // Each string variable takes 257 bytes, and 255 is still an allowed number of variables, so the
  // size is what fails. Adding 100h to 65535 in 16 bits would wrap to 255 and look small enough.
  for (int i = 0; i < 255; ++i) strings.push_back("ZMIENNA $S" + std::to_string(i));
  auto tooMuchData = compileInDir({{"T.KCI", source(strings)}}, {"T"}, "", "T.COM");
  EXPECT_EQ(tooMuchData.exitCode, 21);
  EXPECT_FALSE(tooMuchData.comWritten);
}

}  // namespace
