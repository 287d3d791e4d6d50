// Byte lists after "#" and include files with #WSTAW.
#include <gtest/gtest.h>

#include "tests/compiler/support/compile_run.h"

namespace {

using kctest::compileInDir;
using kctest::compileSource;
using kctest::hexBytes;
using kctest::source;

using kctest::BytesCase;
using namespace std::string_literals;

// Compiles small sources and compares the bytes of the .COM, the printed lines or the error that
// ended the run. Byte lists are checked as a table of source and expected hex, plus tests for long
// lists and refused operands. The include tests lay out several files in a directory, because
// #WSTAW hands the rest of the pass to another file. The compiler passes over the source twice,
// first sizing and then emitting, so whether a .COM exists also tells which pass stopped.
class ByteLists : public testing::TestWithParam<BytesCase> {};

TEST_P(ByteLists, CompileTo) { kctest::expectCompilesTo(GetParam()); }

// What touches the hash is taken as the directive name, so "#205,33" loses its 205 and emits only
// 33, which is 21h. A plain number ends after three characters: 1000 is read as 100 (64h) and 0001
// as 000. An empty operand counts as 00 when a comma follows it, but not at the end of the list.
INSTANTIATE_TEST_SUITE_P(
    Directives, ByteLists,
    testing::Values(
        // clang-format off
        BytesCase{"hash and a blank", source({"# 205,33"}), "CD 21"},
        BytesCase{"the first number is the directive name", source({"#205,33"}), "21"},
        BytesCase{"any other name", source({"#KOD 1,2,3"}), "01 02 03"},
        BytesCase{"a hash alone", source({"#", "NIC"}), "90"},
        BytesCase{"two commas give 00", source({"# 1,,2"}), "01 00 02"},
        BytesCase{"one to three digits each", source({"NIC", "# 007,0,25,255"}), "90 07 00 19 FF"},
        BytesCase{"a comma first gives 00", source({"NIC", "# ,1"}), "90 00 01"},
        BytesCase{"a comma last gives nothing", source({"NIC", "# 1,2,"}), "90 01 02"},
        BytesCase{"four digits among short operands", source({"NIC", "# 12,0001,3"}), "90 0C 00 03"},
        BytesCase{"three characters count", source({"# 1000"}), "64"},
        BytesCase{"hexadecimal", source({"# $FF,$0a"}), "FF 0A"},
        BytesCase{"after other statements on the line", source({"NIC # 144"}), "90 90"},
        BytesCase{"plain and other operands mixed", source({"# 1,$FF,2, 3,1000,4,,5"}), "01 FF 02 03 64 04 00 05"}),
    // clang-format on
    [](const auto& info) { return kctest::caseName(info.param.what); });

// Plain operands are read ahead a run at a time: a list longer than a run
// loses and repeats no byte.
TEST(ByteLists, LongListKeepsEveryByte) {
  std::string list = "# 7";
  // Values stop at 149, so each fits a byte and differs from its neighbours; a byte lost or
  // repeated where two runs meet shifts the rest. The $10 added later checks the change to another
  // operand form after a long plain run.
  for (int i = 1; i < 150; ++i) list += "," + std::to_string(i);
  kctest::Bytes expected{7};
  for (int i = 1; i < 150; ++i) expected.push_back(static_cast<uint8_t>(i));
  expected.push_back(0x10);
  EXPECT_EQ(kctest::compileToBytes(source({list + ",$10"})), expected);
}

// 300 and 256 are valid 16-bit numbers but no bytes, so they give error 4, while 26 digits fail
// earlier as a number with error 3. The message quotes the directive name in upper case; a bare
// hash has none, so the line ends in a blank.
TEST(ByteLists, RefuseWhatIsNoByte) {
  auto result = compileSource(source({"# 300"}));
  EXPECT_EQ(result.exitCode, 4);
  EXPECT_EQ(result.lastLine(), "Blad: Zly parametr w poleceniu ");
  result = compileSource(source({"# 1,2,256,3"}));
  EXPECT_EQ(result.exitCode, 4);
  EXPECT_EQ(result.lastLine(), "Blad: Zly parametr w poleceniu ");
  result = compileSource(source({"#kod 1,AL"}));
  EXPECT_EQ(result.exitCode, 4);
  EXPECT_EQ(result.lastLine(), "Blad: Zly parametr w poleceniu KOD");
  result = compileSource(source({"# 1," + std::string(26, '1')}));
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_EQ(result.lastLine(), "Blad: " + std::string(26, '1') + " nie jest liczba 0-65535");
}

// The included file continues the pass: nothing after the directive is
// compiled, and the opened name is printed in the emitting pass only.
TEST(Include, ContinuesInTheNamedFile) {
  // XYZ would be an unknown command, so exit code 0 proves that the rest of T.KCI is not read. The
  // file is found ignoring case, though its name is printed in upper case.
  auto result =
      compileInDir({{"T.KCI", source({"NIC", "#WSTAW lib.kci", "XYZ"})}, {"lib.kci", source({"ZMIENNA &A", "C+"})}},
                   {"T"}, "", "T.COM");
  ASSERT_EQ(result.exitCode, 0) << result.printed;
  EXPECT_EQ(result.com, hexBytes("90 F9 00"));
  const std::vector<std::string> expected = {"Kompilator jezyka Kolcan 4",
                                             "",
                                             "Kompilacja pliku T.KCI do pliku T.COM",
                                             "LIB.KCI",
                                             "Dlugosc programu: 2 bajtow",
                                             "Dlugosc danych:   1 bajtow"};
  EXPECT_EQ(result.lines, expected);
}

TEST(Include, ChainsAppendTheDataOnce) {
  // Data from the three files follows the code in order of declaration: 00 for &M, 00 for &A, 07
  // for &B. The jump distance is 0 because its label comes right after it.
  auto result = compileInDir({{"T.KCI", source({"ZMIENNA &M", "#WSTAW A.KCI"})},
                              {"A.KCI", source({"ZMIENNA &A", "NIC", "#WSTAW B.KCI"})},
                              {"B.KCI", source({"STALA &B=7", "SKOK :KONIEC", ":KONIEC"})}},
                             {"T"}, "", "T.COM");
  ASSERT_EQ(result.exitCode, 0) << result.printed;
  EXPECT_EQ(result.com, hexBytes("90 E9 00 00 00 00 07"));
}

TEST(Include, UsesTheConfiguredDirectory) {
  // The library exists only under inc, so the plain name must fail first. The directory is printed
  // as configured and joined with a backslash, although the host path uses a slash.
  auto result =
      compileInDir({{"T.KCI", source({"#WSTAW LIB.KCI"})}, {"kc.cfg", "/Iinc\r\n"}, {"inc/lib.kci", source({"NIC"})}},
                   {"T"}, "", "T.COM");
  ASSERT_EQ(result.exitCode, 0) << result.printed;
  EXPECT_EQ(result.com, hexBytes("90"));
  EXPECT_EQ(result.lines.at(3), "inc\\LIB.KCI");
}

struct MissingCase {
  const char* what;
  std::map<std::string, std::string> files;
  std::string line;
};

class IncludeMissing : public testing::TestWithParam<MissingCase> {};

// Reported by the sizing pass with the name tried last.
TEST_P(IncludeMissing, IsError14) {
  auto result = compileInDir(GetParam().files, {"T"}, "", "T.COM");
  EXPECT_EQ(result.exitCode, 14);
  EXPECT_EQ(result.lastLine(), GetParam().line);
  EXPECT_FALSE(result.comWritten);
}

// A backslash is put between directory and name unless the directory already ends in one, as
// "inc\" does. The quoted name is cut as a whole: "inc\" takes 4 of the 255 characters, which
// leaves 251 of the 254 X. In the NUL case a file A exists, so a name cut at the NUL would compile
// instead of failing. The s suffix keeps that NUL in the literal.
INSTANTIATE_TEST_SUITE_P(
    Directives, IncludeMissing,
    testing::Values(
        // clang-format off
        MissingCase{"no include directory", {{"T.KCI", source({"#WSTAW BRAK.KCI"})}}, "Blad: Brak pliku BRAK.KCI"},
        MissingCase{"with include directory", {{"T.KCI", source({"#WSTAW BRAK.KCI"})}, {"KC.CFG", "/IC:\\LIB"}},
                    "Blad: Brak pliku C:\\LIB\\BRAK.KCI"},
        MissingCase{"empty name", {{"T.KCI", source({"#WSTAW "})}, {"KC.CFG", "/Iinc\\"}}, "Blad: Brak pliku inc\\"},
        MissingCase{"a directory is no file", {{"T.KCI", source({"#WSTAW SUB"})}, {"SUB/x", ""}}, "Blad: Brak pliku SUB"},
        MissingCase{"the message quotes at most 255 characters",
                    {{"T.KCI", source({"#WSTAW " + std::string(254, 'X')})}, {"KC.CFG", "/Iinc"}},
                    "Blad: Brak pliku inc\\" + std::string(251, 'X')},
        MissingCase{"a NUL byte cuts no name short",
                    {{"T.KCI", source({"#WSTAW A\0B"s})}, {"A", source({"NIC"})}}, "Blad: Brak pliku A\0B"s}),
    // clang-format on
    [](const auto& info) { return kctest::caseName(info.param.what); });

// A chain back to a file already in it would repeat forever.
TEST(Include, CycleIsRefused) {
  // The second mention of T.KCI is in lower case, so the check must match names as the file lookup
  // does.
  auto result = compileInDir({{"T.KCI", source({"NIC", "#WSTAW A.KCI"})}, {"A.KCI", source({"#WSTAW t.kci"})}}, {"T"},
                             "", "T.COM");
  EXPECT_EQ(result.exitCode, 23);
  EXPECT_EQ(result.lastLine(), "Blad: Plik wstawiany w petli: T.KCI");
  EXPECT_FALSE(result.comWritten);
}

// Long chains are followed in a loop: no stack grows with their length.
TEST(Include, LongChainCompiles) {
  std::map<std::string, std::string> files;
  const int length = 2000;
  for (int i = 0; i < length; ++i)
    files["F" + std::to_string(i) + ".KCI"] = source({"NIC", "#WSTAW F" + std::to_string(i + 1) + ".KCI"});
  files["F" + std::to_string(length) + ".KCI"] = source({"KONIEC"});
  auto result = compileInDir(files, {"F0"}, "", "F0.COM");
  ASSERT_EQ(result.exitCode, 0) << result.lastLine();
  // F0 to F1999 give one NIC each, and KONIEC in F2000 gives the 4 bytes B4 4C CD 21.
  EXPECT_EQ(result.com.size(), length + 4u);
}

}  // namespace
