// The in-memory compile against kc writing its .COM, and the program map it
// gives: places, code and data of statements, names and their uses, includes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "compiler/compile_program.h"
#include "tests/compiler/support/compile_run.h"
#include "tests/support/test_files.h"

namespace {

using kctest::source;
using Files = std::map<std::string, std::string>;

std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The files compiled in memory as T and by kc to T.COM in the same directory
// (the in-memory compile first, which must leave no file): both must print,
// report and make the same. The in-memory result, with its map.
kc::CompiledProgram compileBothWays(const Files& files) {
  kc::CompiledProgram inMemory;
  bool wroteNothing = false;
  const kctest::CompileResult onDisk = kctest::compileInDir(
      files, {"T"}, "", "T.COM",
      [&] {
        inMemory = kc::compileInMemory("T", {.wantMap = true});
        wroteNothing = !std::filesystem::exists("T.COM");
      },
      false, true);
  EXPECT_TRUE(wroteNothing);
  EXPECT_EQ(inMemory.exitCode, onDisk.exitCode);
  EXPECT_EQ(inMemory.printed, onDisk.printed);
  EXPECT_EQ(joinLines(inMemory.diagnostics), onDisk.diagnostics);
  EXPECT_EQ(inMemory.com.has_value(), onDisk.comWritten);
  if (inMemory.com) {
    EXPECT_EQ(*inMemory.com, onDisk.com);
  }
  return inMemory;
}

// What holds for the map of any program: the statements' code follows on
// from 100h to the code's end, their data bytes are the .COM's at their
// addresses and make the data size. (The .COM holds the data image the
// sizing pass counted, which may be longer.)
void expectMapCoversCom(const kc::ProgramMap& map, const std::vector<uint8_t>& com) {
  uint16_t codeAt = 0x100;
  size_t dataBytes = 0;
  for (const kc::MapStatement& statement : map.statements) {
    SCOPED_TRACE(statement.place.file + ":" + std::to_string(statement.place.line) + " " + statement.word);
    EXPECT_EQ(statement.codeBegin, codeAt);
    EXPECT_LE(statement.codeBegin, statement.codeEnd);
    codeAt = statement.codeEnd;
    if (statement.data.empty()) continue;
    ASSERT_LE(statement.dataAddress - 0x100u + statement.data.size(), com.size());
    EXPECT_EQ(statement.data, std::string(com.begin() + (statement.dataAddress - 0x100),
                                          com.begin() + (statement.dataAddress - 0x100) +
                                              static_cast<std::ptrdiff_t>(statement.data.size())));
    dataBytes += statement.data.size();
  }
  EXPECT_EQ(codeAt, 0x100 + map.codeSize);
  EXPECT_EQ(dataBytes, map.dataSize);
  EXPECT_EQ(map.comSize, com.size());
  EXPECT_LE(size_t{map.codeSize} + map.dataSize, map.comSize);
}

TEST(InMemoryCompile, MakesWhatKcWritesForEveryExample) {
  size_t examples = 0;
  for (const auto& entry : std::filesystem::directory_iterator(KOLCAN_EXAMPLES)) {
    if (entry.path().extension() != ".kci") continue;
    SCOPED_TRACE(entry.path().string());
    ++examples;
    const kc::CompiledProgram program = compileBothWays({{"T.KCI", kolcantest::readWholeFile(entry.path())}});
    EXPECT_EQ(program.exitCode, 0);
    ASSERT_TRUE(program.map && program.com);
    expectMapCoversCom(*program.map, *program.com);
  }
  EXPECT_GT(examples, 0u);
}

struct FailingCase {
  const char* what;
  Files files;
  bool comMade;  // the emitting pass began, so kc leaves a .COM
};

class FailingCompile : public testing::TestWithParam<FailingCase> {};

// A failed compile gives kc's diagnostics and whatever .COM kc leaves, but
// no map: what a partial one would hold differs with the pass that failed.
TEST_P(FailingCompile, ReportsAsKcDoesWithoutAMap) {
  const FailingCase& row = GetParam();
  const kc::CompiledProgram program = compileBothWays(row.files);
  EXPECT_NE(program.exitCode, 0);
  EXPECT_FALSE(program.diagnostics.empty());
  EXPECT_EQ(program.com.has_value(), row.comMade);
  EXPECT_FALSE(program.map);
}

INSTANTIATE_TEST_SUITE_P(
    ProgramMap, FailingCompile,
    testing::Values(
        // clang-format off
        FailingCase{"no source", {}, false},
        FailingCase{"an unknown command", {{"T.KCI", source({"NIC", "XYZ", "KONIEC"})}}, false},
        FailingCase{"a jump to no label", {{"T.KCI", source({"NIC", "SKOK :BRAK", "KONIEC"})}}, true},
        FailingCase{"a missing include file", {{"T.KCI", source({"NIC", "#WSTAW BRAK.KCI"})}}, false},
        FailingCase{"an error in an include file", {{"T.KCI", source({"#WSTAW LIB.KCI"})}, {"LIB.KCI", source({"SKOK :X"})}}, true}  // clang-format on
        ),
    [](const auto& info) { return kctest::caseName(info.param.what); });

// A place as line:column, with the file named when it is not T.KCI.
std::string placeText(const kc::MapPlace& place) {
  const std::string file = place.file == "T.KCI" ? "" : place.file + ":";
  return file + std::to_string(place.line) + ":" + std::to_string(place.column);
}

std::string hex(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%X", value);
  return text;
}

// Each statement as "LINE:COLUMN WORD BEGIN-END", and "data ADDRESS+SIZE" when it placed any.
std::vector<std::string> statementLines(const kc::ProgramMap& map) {
  std::vector<std::string> lines;
  for (const kc::MapStatement& s : map.statements) {
    std::string line = placeText(s.place) + " " + s.word + " " + hex(s.codeBegin) + "-" + hex(s.codeEnd);
    if (!s.data.empty()) line += " data " + hex(s.dataAddress) + "+" + std::to_string(s.data.size());
    lines.push_back(line);
  }
  return lines;
}

// Each name as "NAME ADDRESS+SIZE [=VALUE] at DECLARED [uses PLACES]".
std::vector<std::string> symbolLines(const kc::ProgramMap& map) {
  std::vector<std::string> lines;
  for (const kc::MapSymbol& s : map.symbols) {
    std::string line = s.name + " " + hex(s.address) + "+" + std::to_string(s.size);
    if (s.number) line += " =" + std::to_string(*s.number);
    if (s.kind == kc::SymbolKind::Constant && !s.number) line += " ='" + s.text + "'";
    line += " at " + placeText(s.declared);
    if (!s.uses.empty()) line += " uses";
    for (const kc::MapPlace& use : s.uses) line += " " + placeText(use);
    lines.push_back(line);
  }
  return lines;
}

struct MapCase {
  const char* what;
  Files files;
  std::vector<std::string> statements, symbols;
};

class ProgramMapOf : public testing::TestWithParam<MapCase> {};

TEST_P(ProgramMapOf, Source) {
  const MapCase& row = GetParam();
  const kc::CompiledProgram program = compileBothWays(row.files);
  ASSERT_EQ(program.exitCode, 0) << program.printed;
  ASSERT_TRUE(program.map && program.com);
  EXPECT_EQ(statementLines(*program.map), row.statements);
  EXPECT_EQ(symbolLines(*program.map), row.symbols);
  expectMapCoversCom(*program.map, *program.com);
}

INSTANTIATE_TEST_SUITE_P(
    ProgramMap, ProgramMapOf,
    testing::Values(
        MapCase{"statements and their code",
                {{"T.KCI", source({"NIC", "AX=5", "  NIC", "KONIEC"})}},
                {"1:1 NIC 100-101", "2:1 AX 101-104", "3:3 NIC 104-105", "4:1 KONIEC 105-109"},
                {}},
        MapCase{"a lone remark takes the next line",
                {{"T.KCI", source({"*", "XYZ", "NIC"})}},
                {"1:1 * 100-100", "3:1 NIC 100-101"},
                {}},
        MapCase{"lines count LF alone", {{"T.KCI", "* raz\ndwa\r\nNIC\r\n"}}, {"1:1 * 100-100", "3:1 NIC 100-101"}, {}},
        MapCase{"a label and the jump to it",
                {{"T.KCI", source({"NIC", ":PETLA", "SKOK :PETLA"})}},
                {"1:1 NIC 100-101", "2:1 :PETLA 101-101", "3:1 SKOK 101-104"},
                {":PETLA 101+0 at 2:1 uses 3:1"}},
        MapCase{"a procedure, its end and its calls",
                {{"T.KCI", source({"P()", "KONIEC", "PROCEDURA P()", "NIC", "KONIEC P()", "P()"})}},
                {"1:1 P() 100-103", "2:1 KONIEC 103-107", "3:1 PROCEDURA 107-10A", "4:1 NIC 10A-10B",
                 "5:1 KONIEC 10B-10C", "6:1 P() 10C-10F"},
                {"P() 10A+2 at 3:1 uses 1:1 5:1 6:1"}},
        MapCase{"variables and their uses",
                {{"T.KCI", source({"ZMIENNA %X", "ZMIENNA $S", "%X=AX", "AX=%X", "KONIEC"})}},
                {"1:1 ZMIENNA 100-100 data 10A+2", "2:1 ZMIENNA 100-100 data 10C+257", "3:1 %X 100-103",
                 "4:1 AX 103-106", "5:1 KONIEC 106-10A"},
                {"%X 10A+2 at 1:1 uses 3:1 4:1", "$S 10E+255 at 2:1"}},
        MapCase{"constants and their values",
                {{"T.KCI", source({"STALA %K=300", "STALA &B=7", "STALA $T=Ala", "AX=%K"})}},
                {"1:1 STALA 100-100 data 103+2", "2:1 STALA 100-100 data 105+1", "3:1 STALA 100-100 data 106+5",
                 "4:1 AX 100-103"},
                {"%K 103+2 =300 at 1:1 uses 4:1", "&B 105+1 =7 at 2:1", "$T 106+5 ='Ala' at 3:1"}},
        MapCase{
            "an include file's statements in their own file",
            {{"T.KCI", source({"NIC", "#WSTAW LIB.KCI", "XYZ"})}, {"LIB.KCI", source({"ZMIENNA &A", "C+"})}},
            {"1:1 NIC 100-101", "2:1 # 101-101", "LIB.KCI:1:1 ZMIENNA 101-101 data 102+1", "LIB.KCI:2:1 C+ 101-102"},
            {"&A 102+1 at LIB.KCI:1:1"}}),
    [](const auto& info) { return kctest::caseName(info.param.what); });

// The chain of includes, each with the #WSTAW that brought it in.
TEST(ProgramMap, ListsTheIncludeChain) {
  const kc::CompiledProgram program = compileBothWays({{"T.KCI", source({"NIC", "#WSTAW A.KCI"})},
                                                       {"A.KCI", source({"NIC", "  #WSTAW B.KCI"})},
                                                       {"B.KCI", source({"KONIEC"})}});
  ASSERT_TRUE(program.map);
  ASSERT_EQ(program.map->includes.size(), 2u);
  EXPECT_EQ(program.map->includes[0].file, "A.KCI");
  EXPECT_EQ(placeText(program.map->includes[0].includedAt), "2:1");
  EXPECT_EQ(program.map->includes[1].file, "B.KCI");
  EXPECT_EQ(placeText(program.map->includes[1].includedAt), "A.KCI:2:3");
}

}  // namespace
