// The language server's loop: messages from the input, answers and
// diagnostics to the output, one thread. Diagnostics wait until the
// documents have been quiet for the debounce time; poll()'s timeout is that
// wait.
#pragma once
#include <chrono>
#include <map>
#include <set>
#include <string>

#include "kcls/protocol.h"
#include "kcls/transport.h"
#include "kcls/workspace.h"

namespace kcls {

class Server {
public:
  Server(int input, int output) : input_(input), output_(output) {}
  // Serves until exit or the input's end; the exit code (0 only after shutdown).
  int run();

private:
  using Clock = std::chrono::steady_clock;
  enum class Stage { starting, running, shutDown, exited };
  using Request = Json (Server::*)(const Json& params);
  using Notification = void (Server::*)(const Json& params);
  struct RequestRow {
    const char* method;
    Request answer;
  };
  struct NotificationRow {
    const char* method;
    Notification take;
  };
  static const RequestRow requests[];
  static const NotificationRow notifications[];

  void serve(const MessageReader::Message& message);
  void answerRequest(const Json& id, const std::string& method, const Json& params);
  void takeNotification(const std::string& method, const Json& params);
  void send(const Json& message);
  void respondError(const Json& id, int code, const std::string& message);

  Json initialize(const Json& params);
  Json shutdown(const Json& params);
  Json documentRequest(const Json& params, Json (*feature)(Workspace&, const Json&));
  Json hoverRequest(const Json& params);
  Json completionRequest(const Json& params);
  Json definitionRequest(const Json& params);
  Json referencesRequest(const Json& params);
  Json symbolsRequest(const Json& params);
  Json semanticTokensRequest(const Json& params);

  void exit(const Json& params);
  void opened(const Json& params);
  void changed(const Json& params);
  void closed(const Json& params);
  void ignored(const Json& params);

  void schedule(const std::string& path);
  void analyzeNow(std::string program);
  void analyzePending();
  void publish(const Analysis& analysis);
  void clearPublished(const std::string& program);
  void publishTo(const std::string& uri, const Json& diagnostics);
  int pollTimeout() const;

  int input_, output_;
  bool outputLost_ = false;
  bool shutDown_ = false;  // shutdown came before exit
  Stage stage_ = Stage::starting;
  MessageReader reader_;
  Workspace workspace_;
  std::chrono::milliseconds debounce_{150};
  std::set<std::string> pending_;  // programs to compile, by main path
  Clock::time_point due_;
  std::map<std::string, std::set<std::string>> publishedBy_;  // URIs each program gave diagnostics
};

}  // namespace kcls
