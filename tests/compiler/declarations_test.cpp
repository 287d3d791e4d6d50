// Labels, variables, constants and the data image they fill.
#include <gtest/gtest.h>

#include "compiler/dispatcher.h"
#include "compiler/handlers.h"
#include "compiler/params.h"
#include "tests/compiler/support/compile_run.h"
#include "tests/compiler/support/golden.h"

namespace {

using kctest::Bytes;
using kctest::compileSource;
using kctest::hexBytes;
using kctest::source;

// Parentheses matter here: braces would ask for a list of two elements instead of count copies.
Bytes repeated(size_t count, uint8_t byte) { return Bytes(count, byte); }

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

struct DataCase {
  // Turned into the test's name by caseName, so it must be unique within its suite.
  const char* what;
  std::string text;
  Bytes data;
};

class DeclarationData : public testing::TestWithParam<DataCase> {};

// With no code the .COM is the data image alone.
TEST_P(DeclarationData, PlacesBytes) {
  auto result = compileSource(GetParam().text);
  ASSERT_EQ(result.exitCode, 0) << result.printed;
  EXPECT_EQ(result.com, GetParam().data);
  // The program length stands on the last line but one; 0 shows that declarations write no code.
  // With fewer than two lines the index wraps to a huge value and at() throws, which fails the
  // test.
  EXPECT_EQ(result.lines.at(result.lines.size() - 2), "Dlugosc programu: 0 bajtow");
}

// Words lie low byte first: 300 is 012C, so %A holds 2C 01, while the byte constant keeps just 2C.
// A string variable takes 257 bytes: the header FD 00, 254 zero bytes and the "$". In the last
// case &A gives 00, %B gives 34 12 and &C gives 00, with no padding between them.
INSTANTIATE_TEST_SUITE_P(
    Declarations, DeclarationData,
    testing::Values(
        // clang-format off
        DataCase{"word variable", source({"ZMIENNA %X"}), hexBytes("00 00")},
        DataCase{"byte variable", source({"zmienna &x"}), hexBytes("00")},
        DataCase{"string variable", source({"ZMIENNA $S"}), concat({hexBytes("FD 00"), repeated(254, 0), hexBytes("24")})},
        DataCase{"word constant", source({"STALA %A=300"}), hexBytes("2C 01")},
        DataCase{"byte constant keeps the low byte", source({"STALA &B=300"}), hexBytes("2C")},
        DataCase{"hexadecimal constant", source({"STALA %C=$FF"}), hexBytes("FF 00")},
        DataCase{"negative constant", source({"STALA %D=-1"}), hexBytes("FF FF")},
        DataCase{"constant that is no number is 0", source({"STALA %E=ABC"}), hexBytes("00 00")},
        DataCase{"constant without equals sign is 0", source({"STALA %E"}), hexBytes("00 00")},
        DataCase{"blanks before the value are skipped", source({"STALA %A = 5"}), hexBytes("05 00")},
        DataCase{"string constant keeps its case", source({"STALA $T=Ala ma kota"}),
                 concat({Bytes{'A', 'l', 'a', ' ', 'm', 'a', ' ', 'k', 'o', 't', 'a'}, hexBytes("00 24")})},
        // Cut to 253 so that the 00 and the "$" always follow the text.
        DataCase{"long string constant keeps both terminators", source({"STALA $T=" + std::string(300, 'x')}),
                 concat({repeated(253, 'x'), hexBytes("00 24")})},
        DataCase{"items lie in source order", source({"ZMIENNA &A", "STALA %B=$1234", "ZMIENNA &C"}),
                 hexBytes("00 34 12 00")}),
    // clang-format on
    [](const auto& info) { return kctest::caseName(info.param.what); });

class DeclarationErrors : public testing::TestWithParam<golden::NamedErrorCase> {};

TEST_P(DeclarationErrors, Stop) { golden::expectErrorAlone(GetParam().error); }

// 31 characters with the sigil, well over the 25 that are stored.
const std::string longName = "%" + std::string(30, 'N');

using Error = golden::NamedErrorCase;
constexpr kc::Pass sizing = kc::Pass::Sizing, emitting = kc::Pass::Emitting;

INSTANTIATE_TEST_SUITE_P(
    Declarations, DeclarationErrors,
    testing::Values(
        // clang-format off
        Error{"variable without sigil", {source({"ZMIENNA X"}), 8, "Bledny typ zmiennej X", sizing}},
        Error{"constant without sigil", {source({"STALA X=1"}), 8, "Bledny typ zmiennej X", sizing}},
        Error{"empty variable name", {source({"ZMIENNA"}), 8, "Bledny typ zmiennej ", sizing}},
        Error{"variable declared twice", {source({"ZMIENNA %X", "ZMIENNA %x"}), 10, "Zmienna %X juz istnieje", emitting}},
        Error{"constant declared twice", {source({"STALA %X=1", "STALA %X=2"}), 11, "Stala %X juz istnieje", emitting}},
        Error{"label declared twice", {source({":A", "NIC", ":a"}), 9, "Etykieta :A juz istnieje", sizing}},
        Error{"procedure declared twice", {source({"PROCEDURA P()", "KONIEC P()", "PROCEDURA P()", "KONIEC P()"}), 12,
                                           "Procedura P() juz istnieje", sizing}}),
    // clang-format on
    [](const auto& info) { return kctest::caseName(info.param.what); });

// A name is stored cut to 25 characters, so the whole text of a longer name
// never equals it, not even the text of its own second declaration.
TEST(Declarations, LongNamesNeverMatch) {
  // Both pairs repeat a name in full, yet the exit code is 0, because the 31 characters of each
  // repeat are compared with a stored 25.
  auto result = compileSource(
      source({"ZMIENNA " + longName, "ZMIENNA " + longName, ":" + std::string(30, 'L'), ":" + std::string(30, 'L')}));
  EXPECT_EQ(result.exitCode, 0) << result.printed;
}

// Code of 20h bytes: the data starts at 120h; a "$" variable after a word
// variable has its header at 122h and means the text at 124h.
TEST(Declarations, AddressesFollowTheCode) {
  kctest::StatementSession session(source({"ZMIENNA %W", "ZMIENNA $S", "STALA &K=7"}));
  auto& st = session.state();
  // Set before the run, since addresses are handed out while the declarations are compiled. Both
  // move together: the next free byte starts at the base.
  st.dataBase = st.dataPointer = 0x120;
  ASSERT_EQ(session.run(kc::compileStatements).first, 0);
  ASSERT_EQ(st.variableTable.size(), 2u);
  EXPECT_EQ(st.variableTable[0].address, 0x120);
  EXPECT_EQ(st.variableTable[1].address, 0x124);
  // The text of $S fills 124h to 222h, 255 bytes, so &K follows at 223h and the next free byte is
  // 224h.
  EXPECT_EQ(st.constantTable.at(0).address, 0x223);
  EXPECT_EQ(st.dataPointer, 0x224);
}

// Variables and constants of one name may coexist; the lower entry number
// wins, and a constant at equal numbers.
TEST(Declarations, LookupSearchesBothTablesSideBySide) {
  // Each item here is a word, so the addresses rise by 2 from 100h in source order. Entry numbers
  // run separately in each table: the variables are %A, %B, %D, %C as 1 to 4 and the constants %B,
  // %A, %C as 1 to 3. The source order of two equal names therefore does not decide which is
  // found.
  kctest::StatementSession session(
      source({"ZMIENNA %A", "STALA %B=1", "STALA %A=2", "ZMIENNA %B", "STALA %C=3", "ZMIENNA %D", "ZMIENNA %C"}));
  auto& st = session.state();
  ASSERT_EQ(session.run(kc::compileStatements).first, 0);
  EXPECT_EQ(kc::lookupDataAddress("%A"), 0x100);  // variable 1 before constant 2
  EXPECT_EQ(kc::lookupDataAddress("%B"), 0x102);  // constant 1 before variable 2
  EXPECT_EQ(kc::lookupDataAddress("%C"), 0x108);  // constant 3 before variable 4
  EXPECT_EQ(kc::lookupDataAddress("%D"), 0x10A);
  // 0 stands for "not found"; it cannot be mistaken for an address here, as the data starts at
  // 100h.
  EXPECT_EQ(kc::lookupDataAddress("%E"), 0);
  EXPECT_EQ(st.wordValue, 0);
  // Same entry number: the constant wins.
  kctest::StatementSession tie(source({"ZMIENNA %N", "STALA %N=1"}));
  ASSERT_EQ(tie.run(kc::compileStatements).first, 0);
  // Both are entry 1 of their tables. The variable lies at 100h, so 102h proves that the constant
  // was taken.
  EXPECT_EQ(kc::lookupDataAddress("%N"), 0x102);
}

// The sizing pass still counts the bytes, two words making 4, but its names cannot be looked up.
// This is why a repeated variable or an undeclared name shows up only in the emitting pass.
TEST(Declarations, LookupFindsNothingInTheSizingPass) {
  kctest::StatementSession session(source({"ZMIENNA %A", "STALA %B=1"}), kc::Pass::Sizing);
  ASSERT_EQ(session.run(kc::compileStatements).first, 0);
  EXPECT_EQ(kc::lookupDataAddress("%A"), 0);
  EXPECT_EQ(kc::lookupDataAddress("%B"), 0);
  EXPECT_EQ(session.state().dataSize, 4);
}

// The stored name is "%A " with its blank, so a later use of %A misses it although the declaration
// itself succeeds.
TEST(Declarations, BlanksBeforeEqualsBelongToTheName) {
  kctest::StatementSession session(source({"STALA %A = 5"}));
  ASSERT_EQ(session.run(kc::compileStatements).first, 0);
  EXPECT_EQ(session.state().constantTable.at(0).name, "%A ");
  EXPECT_EQ(kc::lookupDataAddress("%A"), 0);
}

// 255 entries fit in every table; the 256th stops with a code of its own
// and no .COM is written.
struct CapacityCase {
  const char* what;
  // A plain function pointer, so the lambdas in the table must not capture anything.
  std::string (*line)(int);
  int exitCode;
  std::string message;
};

class TableCapacity : public testing::TestWithParam<CapacityCase> {};

// Calls line with 0 to count - 1. The number has to go into the declared name, or the repeats
// would be errors instead of new entries.
std::string manyLines(std::string (*line)(int), int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) lines.push_back(line(i));
  return source(lines);
}

// Tests both sides of the limit: 255 entries compile, and one more gives the table's own error. As
// no .COM is left behind, the overflow is caught before anything is emitted.
TEST_P(TableCapacity, HoldsAtMost255) {
  auto fits = compileSource(manyLines(GetParam().line, 255));
  EXPECT_EQ(fits.exitCode, 0) << fits.lastLine();
  auto full = compileSource(manyLines(GetParam().line, 256));
  EXPECT_EQ(full.exitCode, GetParam().exitCode);
  EXPECT_EQ(full.lastLine(), GetParam().message);
  EXPECT_FALSE(full.comWritten);
}

// Each table has its own exit code, 16 to 19. The procedures' function returns two source lines at
// a time, because every PROCEDURA needs its KONIEC; it still makes one entry per call.
INSTANTIATE_TEST_SUITE_P(Declarations, TableCapacity,
                         testing::Values(
                             // clang-format off
        CapacityCase{"labels", [](int i) { return ":L" + std::to_string(i); }, 16, "Blad: Za duzo etykiet (najwyzej 255)"},
        CapacityCase{"variables", [](int i) { return "ZMIENNA &V" + std::to_string(i); }, 17,
                     "Blad: Za duzo zmiennych (najwyzej 255)"},
        CapacityCase{"constants", [](int i) { return "STALA &C" + std::to_string(i) + "=1"; }, 18,
                     "Blad: Za duzo stalych (najwyzej 255)"},
        CapacityCase{"procedures",
                     [](int i) { return "PROCEDURA P" + std::to_string(i) + "()\r\nKONIEC P" + std::to_string(i) + "()"; },
                     19, "Blad: Za duzo procedur (najwyzej 255)"}),
                         // clang-format on
                         [](const auto& info) { return kctest::caseName(info.param.what); });

// A 256th declaration that makes no 256th entry is not a full table: what
// it does is reported as it would be with room to spare.
struct NoNewEntryCase {
  const char* what;
  std::string (*filler)(int);          // 254 distinct declarations
  std::vector<std::string> lastLines;  // then these
  int exitCode;
  std::string message;
  bool comWritten;  // the error comes from the emitting pass
};

class NoNewEntry : public testing::TestWithParam<NoNewEntryCase> {};

// The filler leaves one entry free. The first of the last lines takes it, so the second is a 256th
// declaration facing a full table.
TEST_P(NoNewEntry, IsNoFullTable) {
  auto result = compileSource(manyLines(GetParam().filler, 254) + source(GetParam().lastLines));
  EXPECT_EQ(result.exitCode, GetParam().exitCode);
  EXPECT_EQ(result.lastLine(), GetParam().message);
  EXPECT_EQ(result.comWritten, GetParam().comWritten);
}

// Gives &V0 to &V253: &V7 is therefore a repeat in the table below, while &W is new.
std::string byteVariable(int i) { return "ZMIENNA &V" + std::to_string(i); }
// Gives &C0 to &C253, so &C7 repeats and &D does not.
std::string byteConstant(int i) { return "STALA &C" + std::to_string(i) + "=1"; }

// The repeated names must get through the sizing pass without error 17, so that the emitting pass
// can report them as 10 or 11; by then a .COM exists. The cut name is longName's first 25
// characters, exactly what was stored, so it matches. Two full longNames match nothing and count
// as two entries, 255 and 256, which does overflow the table.
INSTANTIATE_TEST_SUITE_P(
    Declarations, NoNewEntry,
    testing::Values(
        // clang-format off
        NoNewEntryCase{"repeated variable", byteVariable, {"ZMIENNA &W", "ZMIENNA &V7"}, 10,
                       "Blad: Zmienna &V7 juz istnieje", true},
        NoNewEntryCase{"variable without sigil", byteVariable, {"ZMIENNA &W", "ZMIENNA X"}, 8,
                       "Blad: Bledny typ zmiennej X", false},
        NoNewEntryCase{"repeat of a cut name", byteVariable, {"ZMIENNA " + longName, "ZMIENNA " + longName.substr(0, 25)},
                       10, "Blad: Zmienna " + longName.substr(0, 25) + " juz istnieje", true},
        NoNewEntryCase{"long names never repeat", byteVariable, {"ZMIENNA " + longName, "ZMIENNA " + longName}, 17,
                       "Blad: Za duzo zmiennych (najwyzej 255)", false},
        NoNewEntryCase{"repeated constant", byteConstant, {"STALA &D=1", "STALA &C7=2"}, 11,
                       "Blad: Stala &C7 juz istnieje", true},
        NoNewEntryCase{"constant without sigil", byteConstant, {"STALA &D=1", "STALA C=1"}, 8,
                       "Blad: Bledny typ zmiennej C", false}),
    // clang-format on
    [](const auto& info) { return kctest::caseName(info.param.what); });

}  // namespace
