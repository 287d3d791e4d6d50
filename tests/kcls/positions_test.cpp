// Positions as the client counts them, in UTF-16 code units or in UTF-8
// bytes, on lines with Polish letters and characters beyond the Basic
// Multilingual Plane; and a document whose file is Mazowia, not UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "kcls/kc_bytes.h"
#include "tests/kcls/lsp_client.h"
#include "tests/kcls/program_files.h"

namespace {

using kclstest::Json;

Json position(int line, int character) { return {{"line", line}, {"character", character}}; }

struct Encoding {
  const char* name;
  Json offered;
};
const Encoding encodings[] = {{"utf-16", Json::array()}, {"utf-8", {"utf-8"}}};

// Each line has kc's error on BLE after letters of two, three and four
// UTF-8 bytes; the emoji is no Mazowia character, and gets a warning too.
TEST(KclsPositions, DiagnosticsCountTheClientsUnits) {
  struct Case {
    const char* line;
    int utf16Start, utf8Start;
  };
  const Case cases[] = {
      {":PĘTLA BLE", 7, 8},
      {":ŻÓŁW\u2500 BLE", 7, 12},
      {":Ż\U0001F600 BLE", 5, 8},
  };
  for (const Encoding& encoding : encodings)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(encoding.name) + " " + c.line);
      kclstest::ProgramFiles files({});
      kclstest::LspClient client;
      client.initialize({{"general", {{"positionEncodings", encoding.offered}}}});
      client.open(files.uri("T.KCI"), std::string(c.line) + "\nKONIEC\n");
      const Json diagnostics = client.diagnosticsFor(files.uri("T.KCI"))["diagnostics"];
      const Json* error = nullptr;
      for (const Json& diagnostic : diagnostics)
        if (diagnostic["severity"] == 1) error = &diagnostic;
      ASSERT_NE(error, nullptr) << diagnostics.dump();
      const int start = encoding.offered.empty() ? c.utf16Start : c.utf8Start;
      EXPECT_EQ((*error)["range"], Json({{"start", position(0, start)}, {"end", position(0, start + 3)}}));
    }
}

TEST(KclsPositions, ACharacterMazowiaLacksIsWarnedWhereItStands) {
  kclstest::ProgramFiles files({});
  kclstest::LspClient client;
  client.initialize();
  client.open(files.uri("T.KCI"), "PISZL Zażółć \U0001F600 i €\nKONIEC\n");
  const Json diagnostics = client.diagnosticsFor(files.uri("T.KCI"))["diagnostics"];
  ASSERT_EQ(diagnostics.size(), 2u) << diagnostics.dump();
  EXPECT_EQ(diagnostics[0]["range"], Json({{"start", position(0, 13)}, {"end", position(0, 15)}}));
  EXPECT_EQ(diagnostics[1]["range"], Json({{"start", position(0, 18)}, {"end", position(0, 19)}}));
  EXPECT_EQ(diagnostics[1]["severity"], 2);
  EXPECT_NE(diagnostics[1]["message"].get<std::string>().find("U+20AC"), std::string::npos);
}

// The change's range is in the client's units: counted as bytes, UTF-16's
// would land inside the letters and leave the error.
TEST(KclsPositions, IncrementalChangesCountTheClientsUnits) {
  for (const Encoding& encoding : encodings) {
    SCOPED_TRACE(encoding.name);
    kclstest::ProgramFiles files({});
    kclstest::LspClient client;
    client.initialize({{"general", {{"positionEncodings", encoding.offered}}}});
    const std::string uri = files.uri("T.KCI");
    client.open(uri, ":ŻÓŁW BLE\nKONIEC\n");
    ASSERT_EQ(client.diagnosticsFor(uri)["diagnostics"].size(), 1u);
    const int from = encoding.offered.empty() ? 6 : 9;
    client.change(uri, 2,
                  {{{"range", {{"start", position(0, from)}, {"end", position(0, from + 3)}}}, {"text", "NIC"}}});
    EXPECT_EQ(client.diagnosticsFor(uri)["diagnostics"], Json::array());
  }
}

// A Mazowia file opened as latin1: each code point up to FFh is its byte,
// so kc reads the file's own bytes and counts one column a character.
TEST(KclsPositions, ALatin1DocumentIsItsFilesBytes) {
  const std::string bytes = "PISZL P\x91tla\r\n:P\x90TLA BLE\r\n";
  kclstest::ProgramFiles files(kclstest::Files{{"T.KCI", bytes}});
  const std::vector<std::string> kc = files.kcDiagnostics("T.KCI");
  ASSERT_EQ(kc.size(), 1u);
  kclstest::LspClient client;
  client.initialize();
  client.open(files.uri("T.KCI"), kcls::latin1ToUtf8("PISZL P\x91tla\n:P\x90TLA BLE\n"));
  const Json diagnostics = client.diagnosticsFor(files.uri("T.KCI"))["diagnostics"];
  ASSERT_EQ(diagnostics.size(), 1u) << diagnostics.dump();
  EXPECT_EQ(diagnostics[0]["range"]["start"], position(1, 7));
  EXPECT_EQ(files.path("T.KCI") + ":2:8: blad 1: " + diagnostics[0]["message"].get<std::string>(), kc[0]);
}

}  // namespace
