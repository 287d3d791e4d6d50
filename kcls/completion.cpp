// Completion: statement words where a statement starts, the program's names
// with their sigils where an operand stands, and include files after #WSTAW.
#include <algorithm>
#include <filesystem>
#include <set>

#include "common/mazowia.h"
#include "kcls/document_context.h"
#include "kcls/features.h"
#include "kcls/kc_bytes.h"
#include "kcls/statement_help.h"

namespace kcls {

namespace {

// The protocol's completion item kinds.
enum ItemKind { function = 3, variable = 6, keyword = 14, file = 17, reference = 18, constant = 21 };

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Where the cursor stands on its line, by the kc bytes before it.
enum class Place { statement, includeName, operand };

// Works only on the text left of the cursor, and a word counts as finished only once a blank
// follows it. "AB" is still a statement word being typed, "AB " has gone on to an operand, and ":L
// AB " drops the label first and then ends as an operand too. Each pass that loops again has
// removed at least a colon, so the loop ends.
Place placeOf(std::string_view before) {
  for (;;) {
    const size_t start = before.find_first_not_of(" \t");
    if (start == std::string_view::npos) return Place::statement;
    before.remove_prefix(start);
    const auto blank = std::find_if(before.begin(), before.end(), isBlank);
    if (blank == before.end()) return Place::statement;
    // A label line goes on with a statement.
    if (before[0] != ':') break;
    // Takes off the label word alone; the blanks after it go at the top of the next pass, where
    // nothing left means a statement may start.
    before.remove_prefix(static_cast<size_t>(blank - before.begin()));
  }
  // Six bytes are the length of "#WSTAW"; raising them first lets the word be typed in either
  // case.
  const std::string upper = common::polishUpCase(std::string(before.substr(0, 6)));
  return upper == "#WSTAW" ? Place::includeName : Place::operand;
}

Json statementWords() {
  Json items = Json::array();
  for (const StatementHelp& help : statementHelp())
    items.push_back(
        {{"label", help.display},
         {"kind", keyword},
         {"detail", help.summary},
         {"documentation", {{"kind", "markdown"}, {"value", "```\n" + std::string(help.forms) + "\n```"}}}});
  return items;
}

// The .kci files of the program's directory.
Json includeFiles(const DocumentContext& context) {
  Json items = Json::array();
  // Without an analysis the document itself stands for the main file, so its own directory is
  // listed.
  const std::string main = context.analysis ? context.analysis->mainPath : context.path;
  std::error_code error;
  // With an error code a directory that cannot be opened gives an empty walk instead of an
  // exception, and so an empty list.
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(main).parent_path(), error)) {
    const std::string name = entry.path().filename().string();
    // The length test keeps the subtraction from wrapping on short names and leaves out a file
    // named just ".kci". The main file is no candidate for its own include line.
    if (name.size() > 4 && common::polishUpCase(name.substr(name.size() - 4)) == ".KCI" &&
        entry.path().string() != main)
      items.push_back({{"label", name}, {"kind", file}});
  }
  return items;
}

int kindOf(const Token& token) {
  if (token.kind == TokenKind::label) return reference;
  if (token.kind == TokenKind::procedure) return function;
  return token.constant ? constant : variable;
}

int kindOf(kc::SymbolKind kind) {
  switch (kind) {
  case kc::SymbolKind::Label: return reference;
  case kc::SymbolKind::Procedure: return function;
  case kc::SymbolKind::Constant: return constant;
  case kc::SymbolKind::Variable: break;
  }
  // Variables come here by the break, as would a value outside the enumeration, so the function
  // returns a kind on every path.
  return variable;
}

// The names declared in the document and those of the program's last map.
Json declaredNames(const DocumentContext& context) {
  Json items = Json::array();
  // Holds names in kc's bytes, as tokens and map both spell them; only the label sent out is
  // turned into UTF-8.
  std::set<std::string> seen;
  const auto add = [&](const std::string& name, int kind) {
    if (seen.insert(name).second) items.push_back({{"label", mazowiaToUtf8(name)}, {"kind", kind}});
  };
  // The document goes before the map because the first to add a name settles its kind. A name
  // declared here as a constant stays one even if the map also has a variable of that name.
  for (const Token& token : context.tokens)
    if (token.declaration) add(token.name, kindOf(token));
  if (const kc::ProgramMap* map = context.map())
    for (const kc::MapSymbol& symbol : map->symbols) add(symbol.name, kindOf(symbol.kind));
  return items;
}

}  // namespace

// Gives the whole list for the place found and does not narrow it by the letters already typed. A
// document that is not open gives an empty array.
Json completion(Workspace& workspace, const Json& params) {
  const auto context = contextOf(workspace, params, true);
  if (!context) return Json::array();
  const Position position = positionFrom(params.at("position"));
  const std::string_view line = context->view->kcLine(position.line);
  // The client's column is in its own encoding's units, while the line is in kc's bytes, so it is
  // converted before the line is cut.
  const size_t column = std::min(context->view->kcColumnOf(position, workspace.encoding()), line.size());
  switch (placeOf(line.substr(0, column))) {
  case Place::statement: return statementWords();
  case Place::includeName: return includeFiles(*context);
  case Place::operand: break;
  }
  return declaredNames(*context);
}

}  // namespace kcls
