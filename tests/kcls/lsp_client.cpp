/*
 * Runs kcls as a child process and speaks the protocol with it over its standard input and output.
 * Outgoing calls become one framed JSON body written to toServer_. Incoming bytes gather in
 * buffer_ until readMessage can cut a whole message from them. nextMatching hands a message to
 * whichever caller wants it and stores the rest in kept_, so a test may ask for answers and
 * diagnostics in another order than they came. initialize comes before ordinary requests, and
 * waitForExit after the last send, since it closes the input.
 */
#include "tests/kcls/lsp_client.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "common/posix_files.h"

extern char** environ;

namespace kclstest {

namespace {

// Bounds each poll for more bytes, not a whole message, and in waitForExit about 1000 sleeps of 10
// ms.
constexpr int answerWithinMs = 10000;

}  // namespace

LspClient::LspClient() {
  int in[2], out[2];
  // Close-on-exec leaves the child only the copies dup2 puts on 0 and 1. If it inherited in[1], it
  // would hold its own input open and never see its end when toServer_ is closed.
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  char* argv[] = {const_cast<char*>(KCLS_PATH), nullptr};
  if (posix_spawn(&pid_, KCLS_PATH, &actions, nullptr, argv, environ) != 0) throw std::runtime_error("spawn kcls");
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  toServer_ = in[1];
  fromServer_ = out[0];
  ::signal(SIGPIPE, SIG_IGN);
}

LspClient::~LspClient() {
  if (toServer_ >= 0) ::close(toServer_);
  if (fromServer_ >= 0) ::close(fromServer_);
  // waitForExit sets pid_ to -1 once the child is reaped, so this neither signals nor waits for a
  // process id the system may have given to another.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

Json LspClient::initialize(Json capabilities, int debounceMs) {
  Json answer = request("initialize", {{"processId", nullptr},
                                       {"rootUri", nullptr},
                                       {"capabilities", std::move(capabilities)},
                                       {"initializationOptions", {{"debounceMs", debounceMs}}}});
  notify("initialized", Json::object());
  return answer;
}

void LspClient::sendRaw(const std::string& bytes) {
  if (!common::writeAll(toServer_, bytes)) throw std::runtime_error("kcls took no more input");
}

void LspClient::send(const Json& message) {
  const std::string body = message.dump();
  sendRaw("Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
}

void LspClient::notify(const std::string& method, const Json& params) {
  send({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
}

Json LspClient::request(const std::string& method, const Json& params) {
  const int id = nextId_++;
  send({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}});
  for (;;) {
    Json answer = nextResponse();
    // A response with another id is dropped here, not kept; notifications met on the way stay in
    // kept_.
    if (answer.value("id", Json()) == id) return answer;
  }
}

Json LspClient::nextResponse() {
  return nextMatching([](const Json& message) { return !message.contains("method"); });
}

Json LspClient::diagnosticsFor(const std::string& uri) {
  return nextMatching([&](const Json& message) {
    // The method is tested first because indexing a const Json by a missing key is undefined, and
    // a response has no params.
    return message.value("method", "") == "textDocument/publishDiagnostics" && message["params"]["uri"] == uri;
  })["params"];
}

Json LspClient::nextMatching(const std::function<bool(const Json&)>& wanted) {
  for (auto at = kept_.begin(); at != kept_.end(); ++at)
    if (wanted(*at)) {
      Json message = std::move(*at);
      kept_.erase(at);
      return message;
    }
  for (;;) {
    Json message = readMessage();
    if (wanted(message)) return message;
    // The messages already in kept_ were refused above, so only new ones need testing from here
    // on, and arrival order is kept.
    kept_.push_back(std::move(message));
  }
}

void LspClient::open(const std::string& uri, const std::string& text, int version) {
  notify("textDocument/didOpen",
         {{"textDocument", {{"uri", uri}, {"languageId", "kolcan"}, {"version", version}, {"text", text}}}});
}

void LspClient::change(const std::string& uri, int version, const Json& changes) {
  notify("textDocument/didChange",
         {{"textDocument", {{"uri", uri}, {"version", version}}}, {"contentChanges", changes}});
}

int LspClient::waitForExit() {
  ::close(toServer_);
  toServer_ = -1;
  int status = 0;
  for (int waited = 0; waited < answerWithinMs; waited += 10) {
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      // A server ended by a signal gives -1, which no exit code can equal.
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ::usleep(10000);
  }
  throw std::runtime_error("kcls did not end");
}

Json LspClient::readMessage() {
  for (;;) {
    const size_t headerEnd = buffer_.find("\r\n\r\n");
    if (headerEnd != std::string::npos) {
      // stoul skips the space after the colon and stops at the CR, so the overlong substring does
      // no harm.
      const size_t length = std::stoul(buffer_.substr(buffer_.find(':') + 1, headerEnd));
      // With "Content-Length: 17" headerEnd is 18, the body starts at 22, and the message is whole
      // once 39 bytes are here. Bytes past that stay as the start of the next message.
      if (buffer_.size() >= headerEnd + 4 + length) {
        Json message = Json::parse(buffer_.substr(headerEnd + 4, length));
        buffer_.erase(0, headerEnd + 4 + length);
        return message;
      }
    }
    pollfd ready{fromServer_, POLLIN, 0};
    if (::poll(&ready, 1, answerWithinMs) <= 0) throw std::runtime_error("kcls gave no answer in time");
    char bytes[1 << 16];
    const ssize_t got = ::read(fromServer_, bytes, sizeof bytes);
    if (got <= 0) throw std::runtime_error("kcls closed its output");
    buffer_.append(bytes, static_cast<size_t>(got));
  }
}

Json at(const std::string& uri, int line, int character) {
  return {{"textDocument", {{"uri", uri}}}, {"position", {{"line", line}, {"character", character}}}};
}

}  // namespace kclstest
