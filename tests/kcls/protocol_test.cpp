// The server's life and its answers to what it cannot serve: initialize,
// shutdown and exit; malformed messages; requests about documents it does
// not have. After each bad message it must still answer.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tests/kcls/lsp_client.h"
#include "tests/support/test_files.h"

namespace {

using kclstest::Json;
using kclstest::LspClient;

std::string framed(const std::string& body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

TEST(KclsProtocol, InitializeShutdownExit) {
  LspClient client;
  const Json answer = client.initialize();
  const Json& capabilities = answer.at("result").at("capabilities");
  EXPECT_EQ(capabilities.at("positionEncoding"), "utf-16");
  EXPECT_EQ(capabilities.at("textDocumentSync").at("change"), 2);
  EXPECT_TRUE(capabilities.at("hoverProvider").get<bool>());
  EXPECT_EQ(answer["result"]["serverInfo"]["name"], "kcls");
  EXPECT_TRUE(client.request("shutdown").at("result").is_null());
  // After shutdown a request is refused, and exit ends the server well.
  EXPECT_EQ(client.request("textDocument/hover", kclstest::at("file:///x.kci", 0, 0))["error"]["code"], -32600);
  client.notify("exit", Json::object());
  EXPECT_EQ(client.waitForExit(), 0);
}

TEST(KclsProtocol, EndsBadlyWithoutShutdown) {
  {
    LspClient client;
    client.initialize();
    client.notify("exit", Json::object());
    EXPECT_EQ(client.waitForExit(), 1);
  }
  LspClient client;
  client.initialize();
  EXPECT_EQ(client.waitForExit(), 1);  // the input's end
}

TEST(KclsProtocol, TakesUtf8PositionsWhenOffered) {
  LspClient client;
  const Json answer = client.initialize({{"general", {{"positionEncodings", {"utf-8", "utf-16"}}}}});
  EXPECT_EQ(answer["result"]["capabilities"]["positionEncoding"], "utf-8");
}

// A debounce past any use is cut to one the clock can add; a request still
// gets the program compiled at once.
TEST(KclsProtocol, AHugeDebounceStillAnswers) {
  LspClient client;
  client.request("initialize",
                 {{"capabilities", Json::object()}, {"initializationOptions", {{"debounceMs", uint64_t{1} << 62}}}});
  client.notify("initialized", Json::object());
  const std::string uri = "file:///nowhere/T.KCI";
  client.open(uri, "NIC\n");
  EXPECT_FALSE(client.result("textDocument/hover", kclstest::at(uri, 0, 1)).is_null());
  EXPECT_TRUE(client.request("shutdown").at("result").is_null());
  client.notify("exit", Json::object());
  EXPECT_EQ(client.waitForExit(), 0);
}

TEST(KclsProtocol, RequestBeforeInitializeIsRefused) {
  LspClient client;
  EXPECT_EQ(client.request("textDocument/hover", kclstest::at("file:///x.kci", 0, 0))["error"]["code"], -32002);
  EXPECT_TRUE(client.initialize().contains("result"));
}

TEST(KclsProtocol, MalformedMessagesGetErrorsAndTheServerGoesOn) {
  struct Case {
    const char* what;
    std::string bytes;
    int code;
    Json id;
  };
  const Case cases[] = {
      {"not JSON", framed("{bad}"), -32700, nullptr},
      {"no Content-Length", "Content-Type: x\r\n\r\n", -32700, nullptr},
      {"JSON but no object", framed("[1,2]"), -32600, nullptr},
      {"no method", framed(R"({"jsonrpc":"2.0","id":7})"), -32600, 7},
      {"no jsonrpc member", framed(R"({"id":8,"method":"shutdown"})"), -32600, 8},
      {"an id that is an object", framed(R"({"jsonrpc":"2.0","id":{},"method":"shutdown"})"), -32600, nullptr},
      {"an unknown method", framed(R"({"jsonrpc":"2.0","id":9,"method":"no/such"})"), -32601, 9},
      {"params without a document", framed(R"({"jsonrpc":"2.0","id":10,"method":"textDocument/hover","params":{}})"),
       -32602, 10},
      {"a position that is text",
       framed(R"({"jsonrpc":"2.0","id":11,"method":"textDocument/hover",)"
              R"("params":{"textDocument":{"uri":"file:///a.kci"},"position":"x"}})"),
       -32602, 11},
  };
  LspClient client;
  client.initialize();
  // A notification that is malformed, or unknown, is dropped without an answer.
  client.sendRaw(framed(R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":5}})"));
  client.sendRaw(framed(R"({"jsonrpc":"2.0","method":"$/unknown"})"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    client.sendRaw(c.bytes);
    const Json answer = client.nextResponse();
    EXPECT_EQ(answer["error"]["code"], c.code);
    EXPECT_EQ(answer["id"], c.id);
  }
  EXPECT_TRUE(client.request("shutdown").at("result").is_null());
}

// A message cut across reads, and two in one: each is read whole.
TEST(KclsProtocol, FramesAreReadWhateverTheReadsCut) {
  LspClient client;
  client.initialize();
  const std::string hover = framed(R"({"jsonrpc":"2.0","id":50,"method":"textDocument/hover",)"
                                   R"("params":{"textDocument":{"uri":"file:///a.kci"},)"
                                   R"("position":{"line":0,"character":0}}})");
  client.sendRaw(hover.substr(0, 10));
  ::usleep(20000);
  client.sendRaw(hover.substr(10, 30));
  ::usleep(20000);
  client.sendRaw(hover.substr(40) + framed(R"({"jsonrpc":"2.0","id":51,"method":"shutdown"})"));
  EXPECT_EQ(client.nextResponse()["id"], 50);
  EXPECT_EQ(client.nextResponse()["id"], 51);
}

TEST(KclsProtocol, UnknownDocumentGetsAnEmptyAnswer) {
  struct Case {
    const char* method;
    Json empty;
  };
  const Case cases[] = {
      {"textDocument/hover", nullptr},
      {"textDocument/definition", nullptr},
      {"textDocument/completion", Json::array()},
      {"textDocument/references", Json::array()},
      {"textDocument/documentSymbol", Json::array()},
      {"textDocument/semanticTokens/full", {{"data", Json::array()}}},
  };
  LspClient client;
  client.initialize();
  Json params = kclstest::at("file:///nowhere/never.kci", 0, 0);
  params["context"] = {{"includeDeclaration", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    EXPECT_EQ(client.result(c.method, params), c.empty);
  }
}

// Positions past the text's lines and characters, or negative: a character
// past a line's end stands at its end (on its last word), a line past the
// text has no words; every request is answered and the server goes on.
TEST(KclsProtocol, PositionsPastTheTextAreAnswered) {
  LspClient client;
  client.initialize();
  const std::string uri = "file:///nowhere/T.KCI";
  client.open(uri, "NIC\nKONIEC\n");
  struct Case {
    int line, character;
    bool onAWord;
  };
  const Case cases[] = {{0, 99, true}, {1, 6, true}, {7, 0, false}, {-1, -1, false}, {1 << 30, 1 << 30, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.line) + ":" + std::to_string(c.character));
    const Json at = kclstest::at(uri, c.line, c.character);
    EXPECT_EQ(client.result("textDocument/hover", at).is_null(), !c.onAWord);
    EXPECT_TRUE(client.result("textDocument/definition", at).is_null());
    EXPECT_TRUE(client.request("textDocument/completion", at).contains("result"));
  }
}

// A document whose path is a FIFO is served from the client's text alone:
// opening the FIFO to look at its bytes would block the server.
TEST(KclsProtocol, ADocumentAtAFifoIsAnswered) {
  kolcantest::TempDirectory dir("kcls-test");
  const std::string fifo = (dir.path() / "F.KCI").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  LspClient client;
  client.initialize();
  const std::string uri = "file://" + fifo;
  client.open(uri, "NIC\nBLE\n");
  EXPECT_FALSE(client.result("textDocument/hover", kclstest::at(uri, 0, 1)).is_null());
  EXPECT_EQ(client.diagnosticsFor(uri)["diagnostics"].size(), 1u);
}

// The command line: --version and --help, and an unknown option refused.
TEST(KclsProtocol, CommandLine) {
  struct Case {
    const char* arguments;
    const char* starts;
    int exitCode;
  };
  const Case cases[] = {{"--version", "kcls ", 0}, {"--help", "Uzycie: kcls", 0}, {"--bad 2>&1", "kcls: nieznana", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    std::FILE* run = ::popen((std::string(KCLS_PATH) + " " + c.arguments).c_str(), "r");
    ASSERT_NE(run, nullptr);
    char line[256] = {};
    ASSERT_NE(std::fgets(line, sizeof line, run), nullptr);
    const int status = ::pclose(run);
    EXPECT_EQ(std::string(line).rfind(c.starts, 0), 0u) << line;
    EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
  }
}

}  // namespace
