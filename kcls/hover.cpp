// Hover: a statement word's forms and summary; a name's kind, size, address
// or value, from the program's last map.
#include <cstdio>

#include "kcls/document_context.h"
#include "kcls/features.h"
#include "kcls/kc_bytes.h"
#include "kcls/statement_help.h"

namespace kcls {

namespace {

// Pads to four digits, so 255 gives "00FFh". Sixteen bits never need more than five characters and
// the closing zero, which fit the buffer.
std::string hex4(uint16_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04Xh", value);
  return text;
}

// 1 bajt, 2 bajty, 5 bajtow, 22 bajty, 12 bajtow.
std::string bytes(uint16_t count) {
  // Polish plurals go by the last digit, except that 12 to 14 take the third form in every
  // hundred. 112 ends in 2 but its last two digits are 12, so it gets "bajtow"; 101 ends in 1 but
  // is not 1, so it gets "bajtow" too.
  const unsigned last = count % 10, lastTwo = count % 100;
  const char* word = count == 1                                                 ? " bajt"
                     : last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14) ? " bajty"
                                                                                : " bajtow";
  return std::to_string(count) + word;
}

std::string describeStatement(const StatementHelp& help) {
  // The fence makes markdown keep the line breaks and spacing of the forms.
  return "```\n" + std::string(help.forms) + "\n```\n" + std::string(help.summary);
}

std::string describeSymbol(const kc::MapSymbol& symbol) {
  const std::string name = mazowiaToUtf8(symbol.name);
  switch (symbol.kind) {
  case kc::SymbolKind::Label: return "etykieta " + name + "\n\nadres " + hex4(symbol.address);
  case kc::SymbolKind::Procedure:
    return "procedura " + name + "\n\nadres " + hex4(symbol.address) + ", " + bytes(symbol.size);
  case kc::SymbolKind::Variable:
    return "zmienna " + name + "\n\n" + bytes(symbol.size) + " pod adresem " + hex4(symbol.address);
  case kc::SymbolKind::Constant: {
    // A constant with a number shows it both ways, 255 as "255 (00FFh)"; one without shows its
    // text in quotes, converted from Mazowia.
    const std::string value = symbol.number ? std::to_string(*symbol.number) + " (" + hex4(*symbol.number) + ")"
                                            : "\"" + mazowiaToUtf8(symbol.text) + "\"";
    return "stala " + name + " = " + value + "\n\nadres " + hex4(symbol.address);
  }
  }
  // Reached only by a kind outside the four above; the bare name is still something to show.
  return name;
}

}  // namespace

// A statement word is answered from the help table and needs no map, so it works even when the
// program has none. A name is looked up in the map through symbolOf. A closed document or a
// position with no token gives null.
Json hover(Workspace& workspace, const Json& params) {
  const auto context = contextOf(workspace, params, true);
  if (!context) return nullptr;
  const Token* token = tokenAtPosition(*context, params, workspace.encoding());
  if (!token) return nullptr;
  std::string text;
  if (token->kind == TokenKind::statementWord) {
    if (const StatementHelp* help = findStatementHelp(token->name)) text = describeStatement(*help);
  } else if (const kc::ProgramMap* map = context->map()) {
    if (const kc::MapSymbol* symbol = symbolOf(*map, *token)) text = describeSymbol(*symbol);
  }
  // Gathers the misses of both branches: a word without help, no map, or a token that names no
  // symbol in it.
  if (text.empty()) return nullptr;
  return {{"contents", {{"kind", "markdown"}, {"value", text}}},
          {"range", rangeOf(*context->view, *token, workspace.encoding())}};
}

}  // namespace kcls
