/*
 * Cuts a source into tokens with kc's own keyword table, without compiling it. Each line is read
 * from left to right by a LineReader: a statement's first word decides how the rest is read, and
 * only a label or a word without operands lets another statement follow on the same line. Tokens
 * come out by line and column, which the highlighting relies on when it packs them relative to
 * each other. A last pass over the whole list marks the uses of constants, as a use may stand
 * before its declaration.
 */
#include "kcls/source_tokens.h"

#include <algorithm>
#include <set>

#include "common/mazowia.h"
#include "common/numbers.h"
#include "compiler/keywords.h"
#include "kcls/source_view.h"

namespace kcls {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string upperCased(std::string_view text) { return common::polishUpCase(std::string(text)); }

// How a statement's operands read, by its word.
enum class Operands {
  // Another statement may follow on the same line.
  none,
  restIsVariable,
  constant,
  restIsProcedure,
  // The rest names a procedure, but doesn't declare it.
  procedureEnd,
  restIsLabel,
  directive,
  // Cut at commas; an operand that is neither a number nor a data name gets no token.
  list,
  // Like list, except that such an operand is a text unless it starts with "#".
  text
};

struct OperandRule {
  std::string_view word;
  Operands operands;
};

// Each word here must be in kc's keyword table, because operandsOf uses its row unchecked. If two
// words share a handler, the earlier row decides for both.
constexpr OperandRule operandRules[] = {
    // clang-format off
    {"ZMIENNA",   Operands::restIsVariable},
    {"STALA",     Operands::constant},
    {"PROCEDURA", Operands::restIsProcedure},
    {"KONIEC",    Operands::procedureEnd},
    {"SKOK",      Operands::restIsLabel},     {"&SKOK",  Operands::restIsLabel},
    {"<>SKOK",    Operands::restIsLabel},     {"<SKOK",  Operands::restIsLabel},
    {">SKOK",     Operands::restIsLabel},     {"<&SKOK", Operands::restIsLabel},
    {">&SKOK",    Operands::restIsLabel},
    {"#",         Operands::directive},
    {"PISZ",      Operands::text},            {"PISZL",  Operands::text},
    // clang-format on
};

// By the handler, so a word's Mazowia form reads as its plain one.
Operands operandsOf(const kc::Keyword& keyword) {
  if (!keyword.handler) return Operands::none;
  for (const OperandRule& rule : operandRules)
    if (kc::keyword_lookup::inCopy(rule.word).row->handler == keyword.handler) return rule.operands;
  // A word with a handler but no rule takes a plain list.
  return Operands::list;
}

bool isNumber(std::string_view text) { return common::convertNumber(text).has_value(); }

// Reads one line's statements into tokens; true when its last word was a
// lone "*", whose comment goes on through the next line.
class LineReader {
public:
  LineReader(std::string_view line, size_t lineNumber, std::vector<Token>& tokens)
      : line_(line), number_(lineNumber), tokens_(tokens) {}

  bool read() {
    while (skipBlanks(), at_ < line_.size())
      if (!statement()) break;
    return swallowsNext_;
  }

private:
  void skipBlanks() {
    while (at_ < line_.size() && isBlank(line_[at_])) ++at_;
  }

  void add(size_t from, size_t to, TokenKind kind, bool declaration = false, bool constant = false) {
    // Empty ranges leave no token, so callers needn't check for a missing name or value.
    if (to <= from) return;
    std::string name =
        kind == TokenKind::comment || kind == TokenKind::text ? "" : upperCased(line_.substr(from, to - from));
    tokens_.push_back({number_, from, to - from, kind, declaration, constant, std::move(name)});
  }

  // [from, to) without blanks at either end.
  void addTrimmed(size_t from, size_t to, TokenKind kind, bool declaration = false, bool constant = false) {
    while (from < to && isBlank(line_[from])) ++from;
    while (to > from && isBlank(line_[to - 1])) --to;
    add(from, to, kind, declaration, constant);
  }

  // One statement from at_; false when it took the rest of the line.
  bool statement() {
    const size_t start = at_;
    // "#" and "*" end a word but belong to it, so "#WSTAW" gives "#" and "*note" gives "*" without
    // a blank between.
    while (at_ < line_.size() && !isBlank(line_[at_]) && line_[at_] != '=') {
      const char c = line_[at_++];
      if (c == '#' || c == '*') break;
    }
    const std::string_view word = line_.substr(start, at_ - start);
    if (word.empty()) return false;  // a line that starts with "=": kc reads no word there
    // Checked before the blank is skipped: "%A=1" is an assignment, "%A =1" is not.
    const bool assignment = at_ < line_.size() && line_[at_] == '=';
    // Further blanks stay with the operands: in "PISZ  A", with two blanks, the text starts at the
    // second one.
    if (at_ < line_.size() && isBlank(line_[at_])) ++at_;  // the one blank a word ends with is its
    const std::string upper = upperCased(word);
    // Reading goes on after a label: ":L PISZ %A" gives a label, a statement word and a data name.
    if (upper[0] == ':') {
      add(start, start + word.size(), TokenKind::label, true);
      return true;
    }
    if (const kc::KeywordFound found = kc::keyword_lookup::inCopy(upper); found.row) {
      add(start, start + word.size(), TokenKind::statementWord);
      return operands(operandsOf(*found.row));
    }
    // The size check is needed for a word of one character: size() - 2 would wrap round to npos,
    // which is also what a failed find returns.
    if (upper.size() > 2 && upper.find("()") == upper.size() - 2) {
      add(start, start + word.size(), TokenKind::procedure);
      return false;
    }
    if (upper[0] == '*') {
      add(start, line_.size(), TokenKind::comment);
      // Only a "*" that ends the line takes the next one; a blank after it is enough to keep the
      // comment to its own line.
      swallowsNext_ = start + 1 == line_.size();
      return false;
    }
    if (assignment) {
      // Without a sigil the name gets no token, but the operands after "=" are still read.
      if (word[0] == '%' || word[0] == '&' || word[0] == '$') add(start, start + word.size(), TokenKind::dataName);
      ++at_;
      listOperands(line_.size(), Operands::list);
    }
    return false;
  }

  bool operands(Operands operands) {
    const size_t end = line_.size();
    switch (operands) {
    case Operands::none: return true;
    case Operands::restIsVariable: addTrimmed(at_, end, TokenKind::dataName, true); break;
    case Operands::restIsProcedure: addTrimmed(at_, end, TokenKind::procedure, true); break;
    case Operands::procedureEnd: addTrimmed(at_, end, TokenKind::procedure); break;
    case Operands::restIsLabel: addTrimmed(at_, end, TokenKind::label); break;
    case Operands::constant: constant(); break;
    case Operands::directive: directive(); break;
    case Operands::list:
    case Operands::text: listOperands(end, operands); break;
    }
    // The operands own the rest of the line, even the parts that gave no token.
    at_ = end;
    return false;
  }

  // STALA name=value
  void constant() {
    // Without "=" the whole rest is the name and there is no value.
    const size_t equals = std::min(line_.find('=', at_), line_.size());
    add(at_, equals, TokenKind::dataName, true, true);
    if (equals >= line_.size()) return;
    const std::string_view value = line_.substr(equals + 1);
    // A "$" name makes its value a text even if it reads as a number: "$A=5" holds a text, "%A=5"
    // a number. Commas don't split the value.
    const bool text = line_[at_] == '$' || !isNumber(value);
    add(equals + 1, line_.size(), text ? TokenKind::text : TokenKind::number);
  }

  // #WSTAW name  |  #name b1,b2,...
  void directive() {
    size_t nameEnd = at_;
    while (nameEnd < line_.size() && !isBlank(line_[nameEnd]) && line_[nameEnd] != ',') ++nameEnd;
    if (upperCased(line_.substr(at_, nameEnd - at_)) == "WSTAW") {
      // The last token is the "#" that statement() has just added. It is stretched over the word,
      // from length 1 to 6 in "#WSTAW X", while its name stays "#".
      tokens_.back().length = nameEnd - tokens_.back().column;
      addTrimmed(nameEnd, line_.size(), TokenKind::includeName);
      return;
    }
    listOperands(line_.size(), Operands::list);
  }

  // Operands up to end, cut at commas: numbers and data names; any other
  // operand of PISZ or PISZL is a text.
  void listOperands(size_t end, Operands operands) {
    for (size_t from = at_; from <= end;) {
      // The last operand ends at end, and from then passes it, which stops the loop. Commas can't
      // be escaped: "PISZ A,B" gives two texts.
      const size_t comma = std::min(line_.find(',', from), end);
      operand(from, comma, operands);
      from = comma + 1;
    }
  }

  void operand(size_t from, size_t to, Operands operands) {
    const std::string_view text = line_.substr(from, to - from);
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return;
    const char sigil = text[first];
    if (isNumber(text))
      addTrimmed(from, to, TokenKind::number);
    else if (sigil == '%' || sigil == '&' || sigil == '$')
      addTrimmed(from, to, TokenKind::dataName);
    else if (operands == Operands::text && sigil != '#')
      add(from, to, TokenKind::text);
  }

  std::string_view line_;
  size_t number_;
  std::vector<Token>& tokens_;
  size_t at_ = 0;
  bool swallowsNext_ = false;
};

// A data name that only STALA declares is a constant wherever it stands.
void markConstants(std::vector<Token>& tokens) {
  // A name declared both ways is left alone, so only its STALA declaration counts as constant.
  // Names compare equal in any case, since add stored them upper-cased.
  std::set<std::string> constants, variables;
  for (const Token& token : tokens)
    if (token.kind == TokenKind::dataName && token.declaration)
      (token.constant ? constants : variables).insert(token.name);
  for (Token& token : tokens)
    if (token.kind == TokenKind::dataName && constants.count(token.name) && !variables.count(token.name))
      token.constant = true;
}

}  // namespace

std::vector<Token> tokensOf(const SourceView& source) {
  std::vector<Token> tokens;
  for (size_t line = 0; line < source.lineCount(); ++line) {
    if (!LineReader(source.kcLine(line), line, tokens).read() || line + 1 >= source.lineCount()) continue;
    // The swallowed line is never read for statements, so a "*" at its end doesn't take a further
    // line.
    ++line;
    tokens.push_back({line, 0, source.kcLine(line).size(), TokenKind::comment, false, false, {}});
  }
  markConstants(tokens);
  return tokens;
}

const Token* tokenAt(const std::vector<Token>& tokens, size_t line, size_t column) {
  // With the end included, a cursor just behind a word still finds it; where two tokens touch, the
  // earlier one wins.
  for (const Token& token : tokens)
    if (token.line == line && column >= token.column && column <= token.column + token.length) return &token;
  return nullptr;
}

}  // namespace kcls
