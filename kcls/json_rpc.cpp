/*
 * Sorts an incoming message into request, notification, response or malformed, and builds the
 * messages that go out. readIncoming checks from the outside in, header, then JSON, then object,
 * then fields, since each step relies on the one before. A bad message is returned with its code
 * and reason instead of thrown.
 */
#include "kcls/json_rpc.h"

namespace kcls {

namespace {

// An id is a number or a string; anything else makes no request.
bool isId(const Json& id) { return id.is_number_integer() || id.is_string(); }

Incoming malformed(int code, const char* why, Json id = nullptr) {
  return {Incoming::malformed, std::move(id), {}, {}, code, why};
}

}  // namespace

Incoming readIncoming(const MessageReader::Message& message) {
  if (message.badHeader) return malformed(parseError, "no Content-Length header");
  // The last argument turns exceptions off; text that does not parse comes back as a discarded
  // value, tested next.
  const Json json = Json::parse(message.body, nullptr, false);
  if (json.is_discarded()) return malformed(parseError, "the message is not JSON");
  if (!json.is_object()) return malformed(invalidRequest, "the message is no JSON object");
  // value() throws on anything but an object, so this must follow the object test. A missing id
  // and a null one both read as null here, which is why contains("id") is asked again below.
  const Json id = json.value("id", Json());
  const bool hasMethod = json.contains("method") && json["method"].is_string();
  // A response to a request of ours, which we never make.
  if (!hasMethod && (json.contains("result") || json.contains("error"))) return {Incoming::response, id, {}, {}};
  const Json params = json.value("params", Json());
  // An id that is present must be usable: {"id": null} is malformed, not a notification.
  const bool valid = json.value("jsonrpc", Json()) == "2.0" && hasMethod && (!json.contains("id") || isId(id)) &&
                     (params.is_structured() || params.is_null());
  // A usable id goes back with the error so that the client can match the answer to its request.
  if (!valid) return malformed(invalidRequest, "not a JSON-RPC 2.0 request or notification", isId(id) ? id : Json());
  // The presence of an id alone parts requests from notifications. Absent params become an empty
  // object, so that handlers can look up keys in them.
  return {json.contains("id") ? Incoming::request : Incoming::notification, id, json["method"].get<std::string>(),
          params.is_null() ? Json::object() : params};
}

Json resultMessage(const Json& id, Json result) {
  return {{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}};
}

Json errorMessage(const Json& id, int code, const std::string& message) {
  return {{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}};
}

Json notificationMessage(const std::string& method, Json params) {
  return {{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
}

}  // namespace kcls
