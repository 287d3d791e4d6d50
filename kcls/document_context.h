// What a request about an open document works on: the document's source as
// both sides count it, its words, and the last compile of its program.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kcls/protocol.h"
#include "kcls/source_tokens.h"
#include "kcls/source_view.h"
#include "kcls/workspace.h"

namespace kcls {

struct DocumentContext {
  std::string uri, path;
  std::unique_ptr<SourceView> view;
  std::vector<Token> tokens;
  const Analysis* analysis = nullptr;
  const kc::ProgramMap* map() const { return analysis && analysis->map ? &*analysis->map : nullptr; }
};

// The document params.textDocument names; none when it is not open.
// withCurrentMap: the program's map made of the texts as they are now.
std::optional<DocumentContext> contextOf(Workspace& workspace, const Json& params, bool withCurrentMap);

// The token at params.position, in kc's line and byte column.
const Token* tokenAtPosition(const DocumentContext& context, const Json& params, PositionEncoding encoding);

// The client range of a token.
Json rangeOf(const SourceView& view, const Token& token, PositionEncoding encoding);

// The map's symbol a token names, or nullptr.
const kc::MapSymbol* symbolOf(const kc::ProgramMap& map, const Token& token);

}  // namespace kcls
