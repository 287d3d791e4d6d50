// The requests about a document, one module each: each takes the request's
// params and gives its result (an empty one for a document not open).
#pragma once
#include "kcls/protocol.h"
#include "kcls/workspace.h"

namespace kcls {

Json hover(Workspace& workspace, const Json& params);            // kcls/hover.cpp
Json completion(Workspace& workspace, const Json& params);       // kcls/completion.cpp
Json definition(Workspace& workspace, const Json& params);       // kcls/names.cpp
Json references(Workspace& workspace, const Json& params);       // kcls/names.cpp
Json documentSymbols(Workspace& workspace, const Json& params);  // kcls/names.cpp
Json semanticTokens(Workspace& workspace, const Json& params);   // kcls/semantic_tokens.cpp
Json semanticTokensLegend();                                     // kcls/semantic_tokens.cpp

}  // namespace kcls
