/*
 * Runs a language server on one thread: bytes from the input become messages, each message is
 * looked up in a table of requests or notifications, and answers go out in the order the messages
 * came. Changes to documents don't compile at once; they put the programs concerned into pending_
 * and move the deadline due_. The loop compiles when that deadline passes, or a request about a
 * document compiles its pending programs first. Each compile publishes its diagnostics and records
 * the URIs they went to, so that the next one can clear those it no longer covers.
 */
#include "kcls/server.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>

#include "common/posix_files.h"
#include "kcls/features.h"
#include "kcls/file_uri.h"
#include "kcls/json_rpc.h"
#include "kcls/published_diagnostics.h"

namespace kcls {

namespace {

// A longer wait is as good as never, and the clock's sum must not overflow.
constexpr uint64_t longestDebounceMs = 3'600'000;

Json capabilities(PositionEncoding encoding) {
  // The client must count characters in the encoding named here, the same one the workspace
  // converts with. Sync kind 2 is incremental: changes come as ranges with their new text.
  return {{"positionEncoding", encoding == PositionEncoding::utf8 ? "utf-8" : "utf-16"},
          {"textDocumentSync", {{"openClose", true}, {"change", 2}}},
          {"hoverProvider", true},
          {"completionProvider", {{"triggerCharacters", {"%", "&", "$", ":"}}}},
          {"definitionProvider", true},
          {"referencesProvider", true},
          {"documentSymbolProvider", true},
          {"semanticTokensProvider", {{"legend", semanticTokensLegend()}, {"full", true}}}};
}

// The client offers UTF-8 positions: we take them, they cost no counting.
PositionEncoding encodingOffered(const Json& params) {
  // UTF-16 is the protocol's default, so it holds when the client offers nothing or leaves UTF-8
  // out.
  const Json offered = params.value("/capabilities/general/positionEncodings"_json_pointer, Json::array());
  for (const Json& encoding : offered)
    if (encoding == "utf-8") return PositionEncoding::utf8;
  return PositionEncoding::utf16;
}

// Empty when the URI gives no path. A missing textDocument or uri throws, which a request answers
// with invalid params and a notification drops.
std::string pathOfDocument(const Json& params) {
  const auto path = pathOfUri(params.at("textDocument").at("uri").get<std::string>());
  return path ? normalPath(*path) : std::string();
}

TextChange changeOf(const Json& json) {
  TextChange change{std::nullopt, json.at("text").get<std::string>()};
  // Without a range the text stands for the whole document, as the protocol has it.
  if (json.contains("range"))
    change.range = {positionFrom(json["range"].at("start")), positionFrom(json["range"].at("end"))};
  return change;
}

}  // namespace

const Server::RequestRow Server::requests[] = {
    // clang-format off
    {"initialize",                       &Server::initialize},
    {"shutdown",                         &Server::shutdown},
    {"textDocument/hover",               &Server::hoverRequest},
    {"textDocument/completion",          &Server::completionRequest},
    {"textDocument/definition",          &Server::definitionRequest},
    {"textDocument/references",          &Server::referencesRequest},
    {"textDocument/documentSymbol",      &Server::symbolsRequest},
    {"textDocument/semanticTokens/full", &Server::semanticTokensRequest},
    // clang-format on
};

const Server::NotificationRow Server::notifications[] = {
    // clang-format off
    {"initialized",            &Server::ignored},
    {"exit",                   &Server::exit},
    {"textDocument/didOpen",   &Server::opened},
    {"textDocument/didChange", &Server::changed},
    {"textDocument/didClose",  &Server::closed},
    // clang-format on
};

int Server::run() {
  char buffer[1 << 16];
  // Running out of input or losing the output also ends the loop, but leaves the stage short of
  // exited, so the exit code is 1.
  while (stage_ != Stage::exited && !outputLost_) {
    pollfd input{input_, POLLIN, 0};
    const int ready = ::poll(&input, 1, pollTimeout());
    // A signal is no failure: the pass goes on to the deadline check and then polls again.
    if (ready < 0 && errno != EINTR) return 1;
    if (ready > 0) {
      const ssize_t got = common::readSome(input_, buffer, sizeof buffer);
      if (got <= 0) break;
      reader_.feed({buffer, static_cast<size_t>(got)});
      // One read may bring several messages or only a part of one, so the reader is drained before
      // the next poll. The stage is checked between messages because nothing after exit may be
      // served.
      for (auto message = reader_.next(); message && stage_ != Stage::exited; message = reader_.next()) serve(*message);
    }
    if (!pending_.empty() && Clock::now() >= due_) analyzePending();
  }
  return stage_ == Stage::exited && shutDown_ ? 0 : 1;
}

int Server::pollTimeout() const {
  if (pending_.empty()) return -1;
  // Rounded up: with 0.4 ms left, rounding down would give 0 and poll would spin until the
  // deadline. A deadline already passed gives 0, and the debounce limit keeps the value within an
  // int.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(due_ - Clock::now()).count();
  return static_cast<int>(std::max<int64_t>(0, left));
}

void Server::serve(const MessageReader::Message& message) {
  const Incoming incoming = readIncoming(message);
  switch (incoming.kind) {
  case Incoming::malformed: return send(errorMessage(incoming.id, incoming.errorCode, incoming.why));
  // The server sends no requests of its own, so a response answers nothing and is dropped.
  case Incoming::response: return;
  case Incoming::request: return answerRequest(incoming.id, incoming.method, incoming.params);
  case Incoming::notification: return takeNotification(incoming.method, incoming.params);
  }
}

// Before initialize only exit counts; a malformed notification, or one we do
// not know, is dropped: it gets no answer.
void Server::takeNotification(const std::string& method, const Json& params) {
  if (stage_ == Stage::starting && method != "exit") return;
  for (const NotificationRow& row : notifications) {
    if (method != row.method) continue;
    try {
      (this->*row.take)(params);
    } catch (const std::exception&) {
      // no answer to give: what it did before its fault stays
    }
    return;
  }
}

// Gives each request one answer, a result or an error. Before initialize and after shutdown the
// stage alone decides, and the table isn't consulted.
void Server::answerRequest(const Json& id, const std::string& method, const Json& params) {
  if (stage_ == Stage::starting && method != "initialize")
    return respondError(id, serverNotInitialized, "the server is not initialized");
  if (stage_ == Stage::shutDown) return respondError(id, invalidRequest, "the server is shut down");
  for (const RequestRow& row : requests) {
    if (method != row.method) continue;
    try {
      send(resultMessage(id, (this->*row.answer)(params)));
    } catch (const RpcError& error) {
      respondError(id, error.code, error.message);
    } catch (const Json::exception& error) {
      respondError(id, invalidParams, error.what());
    } catch (const std::exception& error) {
      respondError(id, internalError, error.what());
    }
    return;
  }
  respondError(id, methodNotFound, "no such method: " + method);
}

void Server::send(const Json& message) {
  // Bytes that aren't valid UTF-8, such as those from a source quoted in a message, are replaced,
  // since dump would otherwise throw. After one failed write nothing more is written, and run()
  // ends.
  if (!outputLost_ && !writeMessage(output_, message.dump(-1, ' ', false, Json::error_handler_t::replace)))
    outputLost_ = true;
}

void Server::respondError(const Json& id, int code, const std::string& message) {
  send(errorMessage(id, code, message));
}

Json Server::initialize(const Json& params) {
  if (stage_ != Stage::starting) throw RpcError{invalidRequest, "initialize came twice"};
  // Set before the capabilities are built, as they report the workspace's encoding.
  workspace_.setEncoding(encodingOffered(params));
  // Only a whole number from 0 up is taken; a negative, fractional or missing one leaves the
  // default of 150 ms. 5000000 is cut to 3600000.
  const Json debounce = params.value("/initializationOptions/debounceMs"_json_pointer, Json());
  if (debounce.is_number_unsigned())
    debounce_ = std::chrono::milliseconds(std::min(debounce.get<uint64_t>(), longestDebounceMs));
  // Set only once the params have been read: if they throw, the server is still starting and
  // initialize may come again.
  stage_ = Stage::running;
  return {{"capabilities", capabilities(workspace_.encoding())},
          {"serverInfo", {{"name", "kcls"}, {"version", KOLCAN_VERSION}}}};
}

Json Server::shutdown(const Json&) {
  stage_ = Stage::shutDown;
  // Kept apart from the stage, which exit overwrites: run() needs to know afterwards whether
  // shutdown came first.
  shutDown_ = true;
  return nullptr;
}

void Server::exit(const Json&) { stage_ = Stage::exited; }

// A request answered from the program's newest compile: one still waiting
// for its debounce is made now.
Json Server::documentRequest(const Json& params, Json (*feature)(Workspace&, const Json&)) {
  // Programs that aren't pending keep their last analysis, so a request costs a compile only after
  // a change.
  const std::string path = pathOfDocument(params);
  if (params.contains("position")) positionFrom(params["position"]);  // malformed: invalid params, open or not
  for (const std::string& program : workspace_.programsReading(path))
    if (pending_.count(program)) analyzeNow(program);
  return feature(workspace_, params);
}

Json Server::hoverRequest(const Json& params) { return documentRequest(params, hover); }
Json Server::completionRequest(const Json& params) { return documentRequest(params, completion); }
Json Server::definitionRequest(const Json& params) { return documentRequest(params, definition); }
Json Server::referencesRequest(const Json& params) { return documentRequest(params, references); }
Json Server::symbolsRequest(const Json& params) { return documentRequest(params, documentSymbols); }
Json Server::semanticTokensRequest(const Json& params) { return documentRequest(params, semanticTokens); }

void Server::opened(const Json& params) {
  const Json& document = params.at("textDocument");
  const std::string path = pathOfDocument(params);
  // A document without a path isn't stored, so later changes to it find nothing and are dropped.
  if (path.empty()) return;
  workspace_.documents().open(document.at("uri").get<std::string>(), path, document.value("version", int64_t{0}),
                              document.at("text").get<std::string>());
  schedule(path);
}

// Read whole before any of it is applied: a malformed change leaves the
// document as its last analysis saw it.
void Server::changed(const Json& params) {
  Document* document = workspace_.documents().find(params.at("textDocument").at("uri").get<std::string>());
  if (!document) return;
  const int64_t version = params["textDocument"].value("version", document->version());
  std::vector<TextChange> changes;
  for (const Json& change : params.at("contentChanges")) changes.push_back(changeOf(change));
  // Applied in the order sent: each range refers to the text as the changes before it left it.
  for (const TextChange& change : changes) document->apply(change, workspace_.encoding());
  document->setVersion(version);
  schedule(document->path());
}

// The file is read from disk again; a program of its own is gone with it.
void Server::closed(const Json& params) {
  const std::string uri = params.at("textDocument").at("uri").get<std::string>();
  Document* document = workspace_.documents().find(uri);
  if (!document) return;
  // Copied, because the document is not to be used after close.
  const std::string path = document->path();
  workspace_.documents().close(uri);
  // The file's own queued compile is dropped. If another program includes it, schedule below
  // queues that one, to read the file from disk.
  pending_.erase(path);
  if (const Analysis* analysis = workspace_.analysisOf(path); analysis && analysis->mainPath == path) {
    clearPublished(path);
    workspace_.forget(path);
    return;
  }
  schedule(path);
}

void Server::ignored(const Json&) {}

void Server::schedule(const std::string& path) {
  for (const std::string& program : workspace_.programsReading(path)) pending_.insert(program);
  // One deadline serves all pending programs, and each change moves it: with 150 ms, changes at 0,
  // 100 and 200 ms compile once, at 350 ms.
  due_ = Clock::now() + debounce_;
}

// Starts from the first entry again each time, since analyzeNow may erase others besides the one
// it compiles, and an iterator kept across the call could be left dangling.
void Server::analyzePending() {
  while (!pending_.empty()) analyzeNow(*pending_.begin());
}

// The name is taken by value: analyzePending passes a reference into pending_, and the erase below
// would destroy the string it refers to.
void Server::analyzeNow(std::string program) {
  pending_.erase(program);
  const Analysis& analysis = workspace_.compile(program);
  // Its include files' own programs are gone: it shows them now.
  for (size_t i = 1; i < analysis.files.size(); ++i) {
    pending_.erase(analysis.files[i]);
    // Their lists aren't cleared at the client: publish sends a new one for each of these files,
    // and from now on this program answers for them.
    publishedBy_.erase(analysis.files[i]);
  }
  publish(analysis);
}

void Server::publish(const Analysis& analysis) {
  std::set<std::string>& published = publishedBy_[analysis.mainPath];
  const std::map<std::string, Json> byUri = diagnosticsOf(analysis, workspace_);
  // A client keeps a file's diagnostics until a new list replaces them, so a file the program no
  // longer reads, such as a removed include, must be sent an empty one.
  for (const std::string& uri : published)
    if (!byUri.count(uri)) publishTo(uri, Json::array());
  published.clear();
  for (const auto& [uri, diagnostics] : byUri) {
    publishTo(uri, diagnostics);
    published.insert(uri);
  }
}

void Server::clearPublished(const std::string& program) {
  for (const std::string& uri : publishedBy_[program]) publishTo(uri, Json::array());
  publishedBy_.erase(program);
}

void Server::publishTo(const std::string& uri, const Json& diagnostics) {
  Json params = {{"uri", uri}, {"diagnostics", diagnostics}};
  // The version tells the client which text the ranges belong to; a file that isn't open has none.
  if (const Document* document = workspace_.documents().find(uri)) params["version"] = document->version();
  send(notificationMessage("textDocument/publishDiagnostics", std::move(params)));
}

}  // namespace kcls
