// Hover, definition, references, symbols and completion on a program of two
// files, the include on disk only: what the server says of each name is
// what the compiler's map of the same program says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "compiler/compile_program.h"
#include "tests/kcls/lsp_client.h"
#include "tests/kcls/program_files.h"

namespace {

using kclstest::Json;

const kclstest::Files program = {
    {"T.KCI",
     "ZMIENNA %LICZ\r\n"     // 0
     "STALA %MAX=300\r\n"    // 1
     "STALA $NAPIS=Ala\r\n"  // 2
     ":START\r\n"            // 3
     "ZWIEKSZ %LICZ\r\n"     // 4
     "PISZ $NAPIS\r\n"       // 5
     "AX=%MAX\r\n"           // 6
     "LICZ()\r\n"            // 7
     "SKOK :KONCZ\r\n"       // 8
     "#WSTAW LIB.KCI\r\n"},  // 9
    {"lib.kci",
     "PROCEDURA LICZ()\r\n"  // 0
     "ZWIEKSZ %LICZ\r\n"     // 1
     "KONIEC LICZ()\r\n"     // 2
     ":KONCZ\r\n"            // 3
     "KONIEC\r\n"},          // 4
};

class KclsNames : public testing::Test {
protected:
  // Only T.KCI is opened, so the server must read lib.kci from disk. Waiting for an empty list of
  // diagnostics shows that the include was found and the program compiles before a test asks about
  // names.
  void SetUp() override {
    client.initialize();
    client.open(uri, kclstest::editorText(program.at("T.KCI")));
    ASSERT_EQ(client.diagnosticsFor(uri)["diagnostics"], Json::array());
  }

  // The address the compiler's own map gives a name, as hover writes it.
  std::string addressOf(const std::string& name) const {
    // Compiles the files on disk in this process, so the hover test compares the server with the
    // compiler and needs no fixed addresses that would change with the code generated.
    kc::CompileRequest request;
    request.wantMap = true;
    request.documents.setDirectory(std::filesystem::path(files.path("T.KCI")).parent_path().string());
    const kc::CompiledProgram compiled = kc::compileInMemory(files.path("T.KCI"), request);
    for (const kc::MapSymbol& symbol : compiled.map.value().symbols)
      if (symbol.name == name) {
        char text[8];
        std::snprintf(text, sizeof text, "%04Xh", symbol.address);
        return text;
      }
    // A name missing from the map puts this word in the expected text, and the comparison then
    // fails with it in view.
    return "none";
  }

  Json position(int line, int character) { return kclstest::at(uri, line, character); }

  // The order matters: uri and libUri are built from files, so it must come first. client comes
  // last and is destroyed first, which ends the server before the directory object goes.
  kclstest::ProgramFiles files{program};
  const std::string uri = files.uri("T.KCI"), libUri = files.uri("lib.kci");
  kclstest::LspClient client;
};

TEST_F(KclsNames, HoverTellsWhatEachWordIs) {
  struct Case {
    int line, character;
    std::string says;
  };
  // Each character lies inside its word, not at its start: in "ZMIENNA %LICZ" the name begins at 8
  // and the case asks at 10. The constant is shown in both bases, 012Ch being 256 + 32 + 12 = 300.
  const Case cases[] = {
      {4, 3, "ZWIEKSZ target, amount"},
      {0, 10, "zmienna %LICZ\n\n2 bajty pod adresem " + addressOf("%LICZ")},
      {6, 4, "stala %MAX = 300 (012Ch)"},
      {5, 6, "stala $NAPIS = \"Ala\""},
      {3, 2, "etykieta :START\n\nadres " + addressOf(":START")},
      {7, 1, "procedura LICZ()\n\nadres " + addressOf("LICZ()")},
      {8, 7, "etykieta :KONCZ\n\nadres " + addressOf(":KONCZ")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    const Json hover = client.result("textDocument/hover", position(c.line, c.character));
    // A substring is enough, so hover may say more than the case lists.
    EXPECT_NE(hover["contents"]["value"].get<std::string>().find(c.says), std::string::npos) << hover.dump();
  }
  EXPECT_TRUE(client.result("textDocument/hover", position(9, 20)).is_null());  // past the line's words
}

TEST_F(KclsNames, DefinitionGoesToTheDeclarationOrTheIncludedFile) {
  struct Case {
    int line, character;
    std::string uri;
    int toLine, toCharacter;
  };
  // The target is the declared name, not its line's start: "PROCEDURA " is 10 characters long, so
  // LICZ() starts at 10, and %LICZ stands at 8 after "ZMIENNA ". The include line has no name to
  // go to and leads to the start of the file.
  const Case cases[] = {
      {7, 2, libUri, 0, 10},  // LICZ() in lib.kci's PROCEDURA line
      {8, 8, libUri, 3, 0},   // :KONCZ
      {4, 10, uri, 0, 8},     // %LICZ
      {5, 7, uri, 2, 6},      // $NAPIS
      {9, 9, libUri, 0, 0},   // the include line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.line) + ":" + std::to_string(c.character));
    const Json location = client.result("textDocument/definition", position(c.line, c.character));
    EXPECT_EQ(location["uri"], c.uri);
    EXPECT_EQ(location["range"]["start"], Json({{"line", c.toLine}, {"character", c.toCharacter}}));
  }
}

TEST_F(KclsNames, ReferencesInEveryFileOfTheProgram) {
  Json params = position(4, 10);
  params["context"] = {{"includeDeclaration", true}};
  std::vector<std::pair<std::string, int>> found;
  for (const Json& location : client.result("textDocument/references", params))
    found.emplace_back(location["uri"], location["range"]["start"]["line"]);
  const std::vector<std::pair<std::string, int>> expected = {{uri, 0}, {uri, 4}, {libUri, 1}};
  EXPECT_EQ(found, expected);
}

TEST_F(KclsNames, DocumentSymbolsAreItsDeclarations) {
  std::vector<std::pair<std::string, int>> found;
  for (const Json& symbol : client.result("textDocument/documentSymbol", {{"textDocument", {{"uri", uri}}}}))
    found.emplace_back(symbol["name"], symbol["kind"]);
  // LICZ() and :KONCZ are left out because lib.kci declares them: the answer covers one document,
  // not the whole program.
  const std::vector<std::pair<std::string, int>> expected = {
      {"%LICZ", 13}, {"%MAX", 14}, {"$NAPIS", 14}, {":START", 20}};
  EXPECT_EQ(found, expected);
}

TEST_F(KclsNames, CompletionByWhereTheCursorStands) {
  const auto labels = [&](int line, int character) {
    std::vector<std::string> all;
    for (const Json& item : client.result("textDocument/completion", position(line, character)))
      all.push_back(item["label"]);
    return all;
  };
  const auto has = [](const std::vector<std::string>& all, const std::string& label) {
    return std::find(all.begin(), all.end(), label) != all.end();
  };
  // Character 2 is inside the line's first word, where a statement belongs. The label has its
  // Polish letter although the text spells the word without it.
  const std::vector<std::string> statements = labels(4, 2);
  EXPECT_TRUE(has(statements, "ZWIĘKSZ"));
  EXPECT_FALSE(has(statements, "%LICZ"));
  // Character 8 is just past "ZWIEKSZ ", where an operand starts. Names declared in lib.kci must
  // be offered too, but no statements.
  const std::vector<std::string> operands = labels(4, 8);
  for (const char* name : {"%LICZ", "%MAX", "$NAPIS", ":START", ":KONCZ", "LICZ()"})
    EXPECT_TRUE(has(operands, name)) << name;
  EXPECT_FALSE(has(operands, "ZWIĘKSZ"));
  // Character 7 follows "#WSTAW ". Comparing the whole list shows that T.KCI, in the same
  // directory, is not offered, and that the name is spelled as on disk.
  EXPECT_EQ(labels(9, 7), std::vector<std::string>{"lib.kci"});
}

}  // namespace
