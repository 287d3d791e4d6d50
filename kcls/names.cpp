// Names: go to a name's declaration or to an include line's file, a name's
// uses, and the names a document declares.
#include <map>

#include "kcls/document_context.h"
#include "kcls/features.h"
#include "kcls/file_uri.h"
#include "kcls/kc_bytes.h"

namespace kcls {

namespace {

// The constant flag matters for data names only, where a variable and a constant of one name are
// two different things.
bool sameName(const Token& a, const Token& b) {
  const bool data = a.kind == TokenKind::dataName;
  return a.kind == b.kind && a.name == b.name && (!data || a.constant == b.constant);
}

// The files a request reaches, each read and cut into words once.
class Sources {
public:
  Sources(Workspace& workspace, const DocumentContext& context) : workspace_(workspace) {
    // Starts with the request's own document, so its words are not cut again. Its path is already
    // normal, as the keys looked up in locationOf are.
    known_[context.path] = {SourceView::of(context.path, workspace.documents()), context.tokens};
  }

  // The client location of a map place: the token on its line that names
  // like, else the statement's start.
  std::optional<Json> locationOf(const kc::MapPlace& place, const Token& like) {
    const std::string path = normalPath(place.file);
    // Only the first request for a path reads it. A file that gives no view stays in the map with
    // a null one, so it is not tried again for each further place in it.
    auto [known, added] = known_.try_emplace(path);
    if (added && (known->second.view = SourceView::of(path, workspace_.documents())))
      known->second.tokens = tokensOf(*known->second.view);
    const SourceView* view = known->second.view.get();
    if (!view || place.line == 0) return std::nullopt;
    const PositionEncoding encoding = workspace_.encoding();
    for (const Token& token : known->second.tokens)
      if (token.line + 1 == place.line && token.name == like.name && token.kind == like.kind)
        return Json{{"uri", uriOfPath(path)}, {"range", rangeOf(*view, token, encoding)}};
    // With no matching word on the line, the answer is an empty range at the place's own column.
    const Position start = view->position(place.line, place.column, encoding);
    return locationJson(uriOfPath(path), start, start);
  }

private:
  struct Known {
    std::unique_ptr<SourceView> view;
    std::vector<Token> tokens;
  };
  // Held by reference, so the workspace must outlive this object, which is made for a single
  // request.
  Workspace& workspace_;
  std::map<std::string, Known> known_;
};

// The file an include line names: the one the last compile went on in, else
// the one kc would open now.
std::optional<std::string> includedFile(Workspace& workspace, const DocumentContext& context, const Token& token) {
  // The include is matched by where its line stands, file and line number, not by the name written
  // on it. The token's line counts from 0 and the map's from 1.
  if (const kc::ProgramMap* map = context.map())
    for (const kc::MapInclude& include : map->includes)
      if (normalPath(include.includedAt.file) == context.path && include.includedAt.line == token.line + 1)
        return normalPath(include.file);
  // The name is resolved from the main file's side, even when the include line stands in an
  // included file.
  const std::string main = context.analysis ? context.analysis->mainPath : context.path;
  const auto found = workspace.documentsFor(main).resolve(token.name);
  if (!found) return std::nullopt;
  return normalPath(found->hostPath);
}

// The two flags choose between declaring tokens and the rest: definition asks for declarations
// only, references for the uses and, if the client wants them, the declarations too.
Json localLocations(const DocumentContext& context, const Token& like, bool declarations, bool uses,
                    PositionEncoding encoding) {
  Json locations = Json::array();
  for (const Token& token : context.tokens)
    if (sameName(token, like) && (token.declaration ? declarations : uses))
      locations.push_back({{"uri", context.uri}, {"range", rangeOf(*context.view, token, encoding)}});
  return locations;
}

bool isName(const Token& token) {
  return token.kind == TokenKind::label || token.kind == TokenKind::procedure || token.kind == TokenKind::dataName;
}

}  // namespace

// Tries the nearest source first: an include line leads to its file, a name to its first
// declaration in this document, and only then to the map's declaration, which may lie in another
// file. A name declared here is thus found even without a map. Anything else under the cursor
// gives null.
Json definition(Workspace& workspace, const Json& params) {
  const auto context = contextOf(workspace, params, true);
  if (!context) return nullptr;
  const Token* token = tokenAtPosition(*context, params, workspace.encoding());
  if (!token) return nullptr;
  if (token->kind == TokenKind::includeName) {
    const auto file = includedFile(workspace, *context, *token);
    // Two default positions make an empty range at the start of the included file.
    return file ? locationJson(uriOfPath(*file), {}, {}) : Json(nullptr);
  }
  if (!isName(*token)) return nullptr;
  Json local = localLocations(*context, *token, true, false, workspace.encoding());
  if (!local.empty()) return local[0];
  if (const kc::ProgramMap* map = context->map())
    if (const kc::MapSymbol* symbol = symbolOf(*map, *token)) {
      Token declared = *token;
      declared.declaration = true;
      // The temporary Sources is gone once the condition is set up, but the location is a value of
      // its own and does not point into it.
      if (auto location = Sources(workspace, *context).locationOf(symbol->declared, declared)) return *location;
    }
  return nullptr;
}

Json references(Workspace& workspace, const Json& params) {
  const auto context = contextOf(workspace, params, true);
  if (!context) return Json::array();
  const Token* token = tokenAtPosition(*context, params, workspace.encoding());
  if (!token || !isName(*token)) return Json::array();
  // The JSON pointer reaches into the nested context object; when that or the flag is missing, the
  // declaration is left out.
  const bool withDeclaration = params.value("/context/includeDeclaration"_json_pointer, false);
  const kc::ProgramMap* map = context->map();
  const kc::MapSymbol* symbol = map ? symbolOf(*map, *token) : nullptr;
  // Without a map, or for a name the map lacks, only this document's own tokens can be searched;
  // with a symbol the answer spans the files of the program.
  if (!symbol) return localLocations(*context, *token, withDeclaration, true, workspace.encoding());
  // One Sources serves the declaration and all uses, so a file with many uses is read and cut into
  // words once.
  Sources sources(workspace, *context);
  Json locations = Json::array();
  if (withDeclaration)
    if (auto location = sources.locationOf(symbol->declared, *token)) locations.push_back(*location);
  // Uses keep the map's order, after the declaration if there is one. A use whose file gives no
  // view is left out, and the others still go into the answer.
  for (const kc::MapPlace& use : symbol->uses)
    if (auto location = sources.locationOf(use, *token)) locations.push_back(*location);
  return locations;
}

namespace {

// The protocol's symbol kinds.
enum SymbolKindNumber { function = 12, variable = 13, constant = 14, key = 20 };

int symbolKindOf(const Token& token) {
  if (token.kind == TokenKind::label) return key;
  if (token.kind == TokenKind::procedure) return function;
  return token.constant ? constant : variable;
}

}  // namespace

// Works from the document's tokens alone, so it does not ask contextOf for a current map. The
// symbols come as a flat list in token order.
Json documentSymbols(Workspace& workspace, const Json& params) {
  const auto context = contextOf(workspace, params, false);
  if (!context) return Json::array();
  Json symbols = Json::array();
  for (const Token& token : context->tokens) {
    if (!token.declaration) continue;
    // One range serves twice below: the protocol wants selectionRange to lie within range, and
    // equal ranges satisfy that.
    const Json range = rangeOf(*context->view, token, workspace.encoding());
    symbols.push_back({{"name", mazowiaToUtf8(token.name)},
                       {"kind", symbolKindOf(token)},
                       {"range", range},
                       {"selectionRange", range}});
  }
  return symbols;
}

}  // namespace kcls
