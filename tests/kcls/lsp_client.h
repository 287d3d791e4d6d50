// A client for the protocol tests: kcls started as a child over two pipes,
// messages framed both ways, answers waited for with a time limit so a
// server that stops answering fails the test instead of hanging it.
#pragma once
#include <sys/types.h>

#include <deque>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace kclstest {

using Json = nlohmann::json;

class LspClient {
public:
  LspClient();
  ~LspClient();
  LspClient(const LspClient&) = delete;
  LspClient& operator=(const LspClient&) = delete;

  // initialize with these capabilities and debounce, then initialized.
  Json initialize(Json capabilities = Json::object(), int debounceMs = 0);

  void sendRaw(const std::string& bytes);
  void send(const Json& message);
  void notify(const std::string& method, const Json& params);
  // The answer to a request (result or error): the whole message.
  Json request(const std::string& method, const Json& params = Json::object());
  Json result(const std::string& method, const Json& params) { return request(method, params).at("result"); }
  // The next message that is no notification, or the next publication of
  // diagnostics for uri, keeping the others for later.
  Json nextResponse();
  Json diagnosticsFor(const std::string& uri);

  void open(const std::string& uri, const std::string& text, int version = 1);
  void change(const std::string& uri, int version, const Json& changes);
  // The exit code once the server ends (the input closed first).
  int waitForExit();

private:
  Json readMessage();
  // The first kept message, else the first read, that wanted accepts.
  Json nextMatching(const std::function<bool(const Json&)>& wanted);

  pid_t pid_ = -1;
  int toServer_ = -1, fromServer_ = -1;
  std::string buffer_;
  std::deque<Json> kept_;
  int nextId_ = 1;
};

// The position of a request on the document.
Json at(const std::string& uri, int line, int character);

}  // namespace kclstest
