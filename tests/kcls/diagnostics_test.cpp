// Published diagnostics against kc's standard error for the same bytes: the
// same places and texts, kc's error with its code, every warning past kc's
// cap of 20, each in the file it stands in; and what a change or the
// debounce does to them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/kcls/lsp_client.h"
#include "tests/kcls/program_files.h"

namespace {

using kclstest::Files;
using kclstest::Json;
using kclstest::LspClient;
using kclstest::ProgramFiles;

constexpr const char* fromHere = ": w pliku wstawionym stad";
constexpr const char* capLine = "uwaga: pominieto dalsze ostrzezenia: ";

// A published diagnostic as kc writes its line (ASCII sources: columns
// are characters).
std::string asKcLine(const std::string& path, const Json& diagnostic) {
  const Json& start = diagnostic["range"]["start"];
  const std::string kind =
      diagnostic["severity"] == 1 ? "blad " + std::to_string(diagnostic["code"].get<int>()) : std::string("uwaga");
  return path + ":" + std::to_string(start["line"].get<int>() + 1) + ":" +
         std::to_string(start["character"].get<int>() + 1) + ": " + kind + ": " +
         diagnostic["message"].get<std::string>();
}

struct Case {
  const char* what;
  Files files;  // T.KCI is the one opened; the rest stay on disk
  std::string fileWithDiagnostics = "T.KCI";
};

const Case cases[] = {
    {"a clean program", {{"T.KCI", "PISZL Hej\r\nKONIEC\r\n"}}},
    {"an unknown statement", {{"T.KCI", "NIC\r\n  BLE\r\nKONIEC\r\n"}}},
    {"warnings only", {{"T.KCI", "PISZ Cena 5$ zl\r\nPISZL a\r\n"}}},
    {"a warning, then an error", {{"T.KCI", "PISZ 5$ x\r\nZMIENNA X\r\n"}}},
    {"an error of the emitting pass", {{"T.KCI", "ZMIENNA %A\r\nZMIENNA %A\r\nKONIEC\r\n"}}},
    {"a comment that takes the next line", {{"T.KCI", "NIC\r\n*\r\nBLE\r\nKONIEC\r\n"}}},
    {"an include that is missing", {{"T.KCI", "NIC\r\n#WSTAW BRAK.KCI\r\n"}}},
    {"an error in an include on disk",
     {{"T.KCI", "NIC\r\n#WSTAW LIB.KCI\r\n"}, {"lib.kci", "NIC\r\n\r\n XYZ\r\n"}},
     "lib.kci"},
    {"more warnings than kc prints",
     {{"T.KCI",
       [] {
         std::string text;
         for (int i = 0; i < 24; ++i) text += "PISZ 5$ zl\r\n";
         return text + "KONIEC\r\n";
       }()}}},
};

TEST(KclsDiagnostics, AreKcsStandardErrorForTheSameBytes) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramFiles program(c.files);
    std::vector<std::string> expected;
    size_t skipped = 0;
    for (const std::string& line : program.kcDiagnostics("T.KCI")) {
      if (line.rfind(capLine, 0) == 0)
        skipped = std::stoul(line.substr(std::string(capLine).size()));
      else if (line.find(fromHere) == std::string::npos)
        expected.push_back(line[0] == '/' ? line : program.path(line));
    }
    LspClient client;
    client.initialize();
    client.open(program.uri("T.KCI"), kclstest::editorText(c.files.at("T.KCI")));
    const Json published = client.diagnosticsFor(program.uri(c.fileWithDiagnostics));
    std::vector<std::string> got;
    for (const Json& diagnostic : published["diagnostics"])
      got.push_back(asKcLine(program.path(c.fileWithDiagnostics), diagnostic));
    ASSERT_EQ(got.size(), expected.size() + skipped);
    got.resize(expected.size());
    EXPECT_EQ(got, expected);
  }
}

// The error stands in the include; the #WSTAW that led there is related.
TEST(KclsDiagnostics, AnIncludesErrorTellsItsIncludeLine) {
  ProgramFiles program({{"T.KCI", "NIC\r\n#WSTAW LIB.KCI\r\n"}, {"lib.kci", "XYZ\r\n"}});
  LspClient client;
  client.initialize();
  client.open(program.uri("T.KCI"), kclstest::editorText("NIC\r\n#WSTAW LIB.KCI\r\n"));
  EXPECT_EQ(client.diagnosticsFor(program.uri("T.KCI"))["diagnostics"], Json::array());
  const Json diagnostics = client.diagnosticsFor(program.uri("lib.kci"))["diagnostics"];
  ASSERT_EQ(diagnostics.size(), 1u);
  const Json& related = diagnostics[0].at("relatedInformation");
  ASSERT_EQ(related.size(), 1u);
  EXPECT_EQ(related[0]["location"]["uri"], program.uri("T.KCI"));
  EXPECT_EQ(related[0]["location"]["range"]["start"]["line"], 1);
  EXPECT_EQ(related[0]["message"], "w pliku wstawionym stad");
}

// The include open in the editor, changed there and not saved: its text is
// compiled, and its program's diagnostics come with the change.
TEST(KclsDiagnostics, AnOpenIncludeIsCompiledInItsProgram) {
  ProgramFiles program({{"T.KCI", "NIC\r\n#WSTAW LIB.KCI\r\n"}, {"lib.kci", "KONIEC\r\n"}});
  LspClient client;
  client.initialize();
  client.open(program.uri("T.KCI"), kclstest::editorText("NIC\r\n#WSTAW LIB.KCI\r\n"));
  EXPECT_EQ(client.diagnosticsFor(program.uri("lib.kci"))["diagnostics"], Json::array());
  client.open(program.uri("lib.kci"), "KONIEC\n");
  client.diagnosticsFor(program.uri("lib.kci"));
  client.change(program.uri("lib.kci"), 2, {{{"text", "NIC\nBLAD\n"}}});
  const Json diagnostics = client.diagnosticsFor(program.uri("lib.kci"))["diagnostics"];
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_EQ(diagnostics[0]["code"], 1);
  EXPECT_EQ(diagnostics[0]["range"]["start"]["line"], 1);
  EXPECT_EQ(diagnostics[0]["relatedInformation"][0]["location"]["uri"], program.uri("T.KCI"));
}

// T.KCI open in the client and on no disk: its changes and what they publish.
class KclsChanges : public ::testing::Test {
protected:
  void open(const std::string& text, int debounceMs = 0) {
    client.initialize(Json::object(), debounceMs);
    client.open(uri, text);
  }
  // Characters [from, to) of one line replaced by text.
  static Json onLine(int line, int from, int to, const std::string& text) {
    return {{"range", {{"start", {{"line", line}, {"character", from}}}, {"end", {{"line", line}, {"character", to}}}}},
            {"text", text}};
  }
  Json diagnostics() { return client.diagnosticsFor(uri)["diagnostics"]; }
  // The next publication is of this version and has nothing to say.
  void expectCleanAt(int version) {
    const Json published = client.diagnosticsFor(uri);
    EXPECT_EQ(published["version"], version);
    EXPECT_EQ(published["diagnostics"], Json::array());
  }

  ProgramFiles program{Files{}};
  LspClient client;
  const std::string uri = program.uri("T.KCI");
};

TEST_F(KclsChanges, AChangeThatFixesTheErrorClearsIt) {
  open("NIC\nBLE\nKONIEC\n");
  ASSERT_EQ(diagnostics().size(), 1u);
  client.change(uri, 2, Json::array({onLine(1, 0, 3, "NIC")}));
  expectCleanAt(2);
}

// A change with a malformed part is dropped whole, so the next ranged
// change lands on the text the client had.
TEST_F(KclsChanges, AMalformedChangeLeavesTheDocumentAsItWas) {
  open("NIC\nKONIEC\n");
  ASSERT_EQ(diagnostics(), Json::array());
  client.change(uri, 2, {{{"text", "BLE\n"}}, {{"text", 5}}});
  client.change(uri, 3, Json::array({onLine(1, 0, 6, "KONIEC")}));
  expectCleanAt(3);
}

// Closed, the file is the disk's again: its program goes, and its diagnostics.
TEST_F(KclsChanges, ClosingTheProgramClearsItsDiagnostics) {
  open("BLE\n");
  ASSERT_EQ(diagnostics().size(), 1u);
  client.notify("textDocument/didClose", {{"textDocument", {{"uri", uri}}}});
  EXPECT_EQ(diagnostics(), Json::array());
}

// Changes closer together than the debounce make one compile, of the last.
TEST_F(KclsChanges, QuickChangesArePublishedOnce) {
  open("BLE\n", 300);
  client.change(uri, 2, {{{"text", "XYZ\n"}}});
  client.change(uri, 3, {{{"text", "KONIEC\n"}}});
  expectCleanAt(3);
}

}  // namespace
