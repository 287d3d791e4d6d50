// Highlighting: each word's kind as the protocol packs it, a comment of a
// lone "*" taking the next line with it.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "tests/kcls/lsp_client.h"
#include "tests/kcls/program_files.h"

namespace {

using kclstest::Json;
// line, character, length, type, modifiers
using Token = std::tuple<int, int, int, std::string, int>;

// Turns the protocol's relative numbers, five to a token, into absolute positions. The data
// 0,0,6,.. then 0,7,3,.. then 1,0,1,.. gives (0,0), (0,7) and (1,0).
std::vector<Token> decode(const Json& data, const Json& legend) {
  std::vector<Token> tokens;
  int line = 0, character = 0;
  // Written as i + 4 < size because size is unsigned: empty data ends the loop at once, where size
  // - 4 would wrap round.
  for (size_t i = 0; i + 4 < data.size(); i += 5) {
    line += data[i].get<int>();
    // The character counts from the previous token only on the same line; after a line step it
    // counts from the line's start.
    character = data[i].get<int>() == 0 ? character + data[i + 1].get<int>() : data[i + 1].get<int>();
    tokens.emplace_back(line, character, data[i + 2], legend[data[i + 3].get<size_t>()], data[i + 4]);
  }
  return tokens;
}

TEST(KclsSemanticTokens, EachWordByItsKind) {
  kclstest::ProgramFiles files(kclstest::Files{{"lib.kci", "KONIEC\r\n"}});
  kclstest::LspClient client;
  // Types are looked up by name in the server's own legend, so the expectations hold whatever
  // order it lists them in.
  const Json legend = client.initialize()["result"]["capabilities"]["semanticTokensProvider"]["legend"]["tokenTypes"];
  const std::string uri = files.uri("T.KCI");
  client.open(uri,
              ":START NIC\n"
              "*\n"
              "BLE 5, %X\n"
              "ZMIENNA %X\n"
              "STAŁA %C=5\n"
              "ZWIĘKSZ %X, %C\n"
              "PISZL Ala ma kota\n"
              "  * uwaga\n"
              "#WSTAW LIB.KCI\n");
  // Modifiers are bits: %C has both, 3, where it is declared and only readonly, 2, where it is
  // used.
  constexpr int declaration = 1, readonly = 2;
  // Lengths count UTF-16 units: "STAŁA" is 5 long though it takes 6 bytes in UTF-8, and %C follows
  // at 6.
  const std::vector<Token> expected = {
      {0, 0, 6, "label", declaration}, {0, 7, 3, "keyword", 0},
      {1, 0, 1, "comment", 0},         {2, 0, 9, "comment", 0},  // the lone "*" took this line
      {3, 0, 7, "keyword", 0},         {3, 8, 2, "variable", declaration},
      {4, 0, 5, "keyword", 0},         {4, 6, 2, "variable", declaration | readonly},
      {4, 9, 1, "number", 0},          {5, 0, 7, "keyword", 0},
      {5, 8, 2, "variable", 0},        {5, 12, 2, "variable", readonly},
      {6, 0, 5, "keyword", 0},         {6, 6, 11, "string", 0},
      {7, 2, 7, "comment", 0},         {8, 0, 6, "keyword", 0},
      {8, 7, 7, "string", 0},
  };
  const Json tokens = client.result("textDocument/semanticTokens/full", {{"textDocument", {{"uri", uri}}}});
  EXPECT_EQ(decode(tokens["data"], legend), expected);
}

}  // namespace
