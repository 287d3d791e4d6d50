// JSON-RPC 2.0 as the protocol uses it: what an incoming message is, and the
// shapes of what goes out. A message that is no request or notification is
// told apart here, so the server only routes.
#pragma once
#include <string>

#include "kcls/protocol.h"
#include "kcls/transport.h"

namespace kcls {

// JSON-RPC's error codes and the protocol's own.
enum ErrorCode {
  parseError = -32700,
  invalidRequest = -32600,
  methodNotFound = -32601,
  invalidParams = -32602,
  internalError = -32603,
  serverNotInitialized = -32002,
};

// Thrown by a request's handler for an error answer.
struct RpcError {
  int code;
  std::string message;
};

struct Incoming {
  enum Kind { request, notification, response, malformed } kind;
  Json id;             // a request's (a malformed one's when it had a usable one, else null)
  std::string method;  // a request's or notification's
  Json params;         // an object or array; {} when none came
  int errorCode = 0;   // malformed: parseError or invalidRequest, and why
  const char* why = "";
};

Incoming readIncoming(const MessageReader::Message& message);

Json resultMessage(const Json& id, Json result);
Json errorMessage(const Json& id, int code, const std::string& message);
Json notificationMessage(const std::string& method, Json params);

}  // namespace kcls
