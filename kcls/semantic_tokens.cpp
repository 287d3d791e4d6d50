// Highlighting: the document's words as semantic tokens, relative to each
// other as the protocol packs them.
#include <iterator>

#include "kcls/document_context.h"
#include "kcls/features.h"

namespace kcls {

namespace {

constexpr const char* legendTypes[] = {"keyword", "label", "function", "variable", "number", "string", "comment"};
// The legend's type of each TokenKind, in its order: an include name is a string.
constexpr uint32_t typeOfKind[] = {0, 1, 2, 3, 4, 5, 5, 6};
static_assert(std::size(typeOfKind) == static_cast<size_t>(TokenKind::comment) + 1);
enum Modifier { declaration = 1, readonly = 2 };

// A data name declared elsewhere is a constant when the map has it as one only.
bool isConstant(const Token& token, const kc::ProgramMap* map) {
  if (token.kind != TokenKind::dataName) return false;
  if (token.constant || !map) return token.constant;
  const kc::MapSymbol* symbol = symbolOf(*map, token);
  return symbol && symbol->kind == kc::SymbolKind::Constant;
}

}  // namespace

Json semanticTokensLegend() { return {{"tokenTypes", legendTypes}, {"tokenModifiers", {"declaration", "readonly"}}}; }

Json semanticTokens(Workspace& workspace, const Json& params) {
  const auto context = contextOf(workspace, params, false);
  if (!context) return {{"data", Json::array()}};
  const PositionEncoding encoding = workspace.encoding();
  std::vector<uint32_t> data;
  Position last;
  for (const Token& token : context->tokens) {
    const Position start = context->view->position(token.line + 1, token.column + 1, encoding);
    const Position end = context->view->position(token.line + 1, token.column + token.length + 1, encoding);
    if (end.character <= start.character) continue;
    const uint32_t typeIndex = typeOfKind[static_cast<size_t>(token.kind)];
    const uint32_t modifiers =
        (token.declaration ? declaration : 0) | (isConstant(token, context->map()) ? readonly : 0);
    data.insert(data.end(),
                {start.line - last.line, start.line == last.line ? start.character - last.character : start.character,
                 end.character - start.character, typeIndex, modifiers});
    last = start;
  }
  return {{"data", data}};
}

}  // namespace kcls
