/*
 * Gathers what a request needs about one open document and finds tokens and symbols in it. A
 * request calls contextOf first, then tokenAtPosition for the word under the cursor, and from that
 * token rangeOf gives the client's range and symbolOf the map's entry. Tokens count lines and
 * columns from 0 but the view's positions count from 1, so conversions between them add one.
 */
#include "kcls/document_context.h"

#include "kcls/file_uri.h"

namespace kcls {

std::optional<DocumentContext> contextOf(Workspace& workspace, const Json& params, bool withCurrentMap) {
  const std::string uri = params.at("textDocument").at("uri").get<std::string>();
  Document* document = workspace.documents().find(uri);
  if (!document) return std::nullopt;
  DocumentContext context{uri, document->path(), SourceView::of(document->path(), workspace.documents()), {}, nullptr};
  // The tokens are cut from the view, so the view has to be in place first.
  context.tokens = tokensOf(*context.view);
  // A borrowed pointer: the context does not own the analysis, and its map() answers nullptr when
  // this is null.
  context.analysis = workspace.analysisOf(document->path(), withCurrentMap);
  return context;
}

const Token* tokenAtPosition(const DocumentContext& context, const Json& params, PositionEncoding encoding) {
  const Position position = positionFrom(params.at("position"));
  return tokenAt(context.tokens, position.line, context.view->kcColumnOf(position, encoding));
}

Json rangeOf(const SourceView& view, const Token& token, PositionEncoding encoding) {
  // The end is the column just past the token: column 4 with length 3 gives kc columns 5 and 8.
  return rangeJson(view.position(token.line + 1, token.column + 1, encoding),
                   view.position(token.line + 1, token.column + token.length + 1, encoding));
}

namespace {

// A data name fits variables and constants alike, leaving symbolOf to choose; statement words and
// include names fit no symbol.
bool kindFits(kc::SymbolKind kind, const Token& token) {
  switch (token.kind) {
  case TokenKind::label: return kind == kc::SymbolKind::Label;
  case TokenKind::procedure: return kind == kc::SymbolKind::Procedure;
  case TokenKind::dataName: return kind == kc::SymbolKind::Variable || kind == kc::SymbolKind::Constant;
  default: return false;
  }
}

}  // namespace

const kc::MapSymbol* symbolOf(const kc::ProgramMap& map, const Token& token) {
  const kc::MapSymbol* found = nullptr;
  for (const kc::MapSymbol& symbol : map.symbols) {
    if (symbol.name != token.name || !kindFits(symbol.kind, token)) continue;
    // A variable and a constant may share a name: the token's own kind first.
    if ((symbol.kind == kc::SymbolKind::Constant) == token.constant) return &symbol;
    // Keeps the first symbol of the other data kind in case no exact one follows: a token marked
    // constant still finds a variable of its name.
    if (!found) found = &symbol;
  }
  return found;
}

}  // namespace kcls
