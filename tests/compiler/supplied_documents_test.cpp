// Texts supplied to the in-memory compile in place of files: the compile of
// what is supplied must be the compile of the same bytes on disk, whatever
// the disk holds meanwhile, and names must find supplied texts as kc finds
// files.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "compiler/compile_program.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

// Everything a compile tells, its diagnostics' records included, as one text.
std::string describe(const kc::CompiledProgram& compiled) {
  std::string text = "exit " + std::to_string(compiled.exitCode) + "\n" + compiled.printed;
  for (const std::string& line : compiled.diagnostics) text += "stderr " + line + "\n";
  for (const kc::DiagnosticRecord& record : compiled.records) {
    text += "record " + std::to_string(record.errorCode) + " " + record.place.file + ":" +
            std::to_string(record.place.line) + ":" + std::to_string(record.place.column) + " " + record.message;
    for (const kc::DiagnosticPlace& site : record.includedFrom)
      text += " from " + site.file + ":" + std::to_string(site.line);
    text += "\n";
  }
  for (const std::string& file : compiled.sourcesRead) text += "read " + file + "\n";
  if (compiled.com) text += "com " + std::string(compiled.com->begin(), compiled.com->end()) + "\n";
  if (compiled.map)
    for (const kc::MapStatement& statement : compiled.map->statements)
      text += "statement " + statement.word + " " + statement.place.file + ":" + std::to_string(statement.place.line) +
              ":" + std::to_string(statement.place.column) + "\n";
  return text;
}

void replaceFiles(const fs::path& dir, const Files& files) {
  for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
  for (const auto& [name, bytes] : files) kolcantest::writeWholeFile(dir / name, bytes);
}

struct BothWays {
  kc::CompiledProgram fromDisk, supplied;
};

// T.KCI compiled with wanted on disk, then with onDisk there and supplied
// given from memory, in the same directory, named relative to it.
BothWays compileBothWays(const Files& wanted, const Files& onDisk, const Files& supplied, bool wantMap = true) {
  kolcantest::TempDirectory dir("kc-supplied");
  const std::string main = (dir.path() / "T.KCI").string();
  kc::CompileRequest fromDisk;
  fromDisk.wantMap = wantMap;
  fromDisk.documents.setDirectory(dir.path().string());
  replaceFiles(dir.path(), wanted);
  BothWays result{kc::compileInMemory(main, fromDisk), {}};

  replaceFiles(dir.path(), onDisk);
  kc::CompileRequest request;
  request.wantMap = wantMap;
  request.documents.setDirectory(dir.path().string());
  for (const auto& [name, text] : supplied) request.documents.supply((dir.path() / name).string(), text);
  result.supplied = kc::compileInMemory(main, request);
  return result;
}

struct Case {
  const char* what;
  Files wanted, onDisk, supplied;
};

// Longer than a host file's read buffer, which the supplied text is not cut into.
std::string longSource() {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += i % 500 ? "PISZL Ala ma kota\r\n" : "PISZ 5$ zl\r\n";
  return text + "BLE\r\n";
}

const Case cases[] = {
    {"the supplied main source is read, not the disk's",
     {{"T.KCI", "NIC\r\nZMIENNA &A\r\n\r\nPISZL Ala\n\r\nKONIEC\r\n"}},
     {{"T.KCI", "XYZ\r\n"}},
     {{"T.KCI", "NIC\r\nZMIENNA &A\r\n\r\nPISZL Ala\n\r\nKONIEC\r\n"}}},
    {"a main source that exists only in memory", {{"T.KCI", "NIC\r\nBLE\r\n"}}, {}, {{"T.KCI", "NIC\r\nBLE\r\n"}}},
    {"an include on disk only, its error after the #WSTAW line",
     {{"T.KCI", "NIC\r\n#WSTAW LIB.KCI\r\n"}, {"lib.kci", "NIC\r\n\r\nXYZ\r\n"}},
     {{"T.KCI", "KONIEC\r\n"}, {"lib.kci", "NIC\r\n\r\nXYZ\r\n"}},
     {{"T.KCI", "NIC\r\n#WSTAW LIB.KCI\r\n"}}},
    {"an include supplied, found by its name in another case",
     {{"T.KCI", "PISZL Hej\r\n#WSTAW LIB.KCI\r\n"}, {"lib.kci", "PISZL Tu\r\nKONIEC\r\n"}},
     {{"T.KCI", "PISZL Hej\r\n#WSTAW LIB.KCI\r\n"}},
     {{"lib.kci", "PISZL Tu\r\nKONIEC\r\n"}}},
    {"an include supplied over a different one on disk",
     {{"T.KCI", "#WSTAW lib.kci\r\n"}, {"lib.kci", "ZMIENNA %X\r\nX=1\r\nKONIEC\r\n"}},
     {{"T.KCI", "#WSTAW lib.kci\r\n"}, {"lib.kci", "KONIEC\r\n"}},
     {{"lib.kci", "ZMIENNA %X\r\nX=1\r\nKONIEC\r\n"}}},
    {"an include of itself through a supplied text",
     {{"T.KCI", "NIC\r\n#WSTAW T.KCI\r\n"}},
     {},
     {{"T.KCI", "NIC\r\n#WSTAW T.KCI\r\n"}}},
    {"a source longer than a read buffer", {{"T.KCI", longSource()}}, {}, {{"T.KCI", longSource()}}},
    {"KC.CFG's include directory, on disk, for a supplied include",
     {{"T.KCI", "#WSTAW LIB.KCI\r\n"}, {"KC.CFG", "/Iinc\r\n"}, {"inc/lib.kci", "KONIEC\r\n"}},
     {{"KC.CFG", "/Iinc\r\n"}},
     {{"T.KCI", "#WSTAW LIB.KCI\r\n"}, {"inc/lib.kci", "KONIEC\r\n"}}},
};

// With a map the general reader reads the texts, without one the quick ones.
TEST(SuppliedDocuments, CompileAsTheSameBytesOnDisk) {
  for (const bool wantMap : {true, false})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (wantMap ? ", with a map" : ""));
      const BothWays both = compileBothWays(c.wanted, c.onDisk, c.supplied, wantMap);
      EXPECT_EQ(describe(both.supplied), describe(both.fromDisk));
    }
}

// An error in an include carries the #WSTAW that led there, as kc's line
// before it does.
TEST(SuppliedDocuments, ErrorInAnIncludeKeepsItsChain) {
  const BothWays both =
      compileBothWays({}, {}, {{"T.KCI", "NIC\r\n#WSTAW LIB.KCI\r\n"}, {"lib.kci", "NIC\r\n\r\nXYZ\r\n"}});
  ASSERT_EQ(both.supplied.records.size(), 1u);
  const kc::DiagnosticRecord& error = both.supplied.records[0];
  EXPECT_EQ(error.errorCode, 1);
  EXPECT_EQ(fs::path(error.place.file).filename(), "lib.kci");
  EXPECT_EQ(error.place.line, 3u);
  EXPECT_EQ(error.place.column, 1u);
  ASSERT_EQ(error.includedFrom.size(), 1u);
  EXPECT_EQ(fs::path(error.includedFrom[0].file).filename(), "T.KCI");
  EXPECT_EQ(error.includedFrom[0].line, 2u);
  EXPECT_EQ(both.supplied.sourcesRead.size(), 2u);
}

// kc prints 20 warnings and counts the rest; the records keep them all.
TEST(SuppliedDocuments, RecordsKeepWarningsPastTheCap) {
  std::string text;
  for (int i = 0; i < 25; ++i) text += "PISZ 5$ zl\r\n";
  const BothWays both = compileBothWays({}, {}, {{"T.KCI", text + "KONIEC\r\n"}});
  EXPECT_EQ(both.supplied.diagnostics.size(), 21u);
  ASSERT_EQ(both.supplied.records.size(), 25u);
  EXPECT_EQ(both.supplied.records[24].place.line, 25u);
  EXPECT_EQ(both.supplied.records[24].errorCode, 0);
}

}  // namespace
