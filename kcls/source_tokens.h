// A source's words as kc's reader cuts them, for highlighting, hover and
// names: statement words, labels, procedures, data names with their sigils,
// numbers, texts, include names and comments. Read from the bytes kc reads,
// line by line, the way the dispatcher reads them, so that a comment made of
// a lone "*" also takes the next line.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kcls {

enum class TokenKind : uint8_t { statementWord, label, procedure, dataName, number, text, includeName, comment };

struct Token {
  size_t line = 0, column = 0, length = 0;  // from 0, in kc's bytes
  TokenKind kind = TokenKind::comment;
  bool declaration = false;  // the name is declared here (:LABEL, ZMIENNA, STALA, PROCEDURA)
  bool constant = false;     // a data name declared by STALA
  std::string name;          // upper-cased as kc stores it: the word, the name, the label with its ":"
};

class SourceView;

std::vector<Token> tokensOf(const SourceView& source);

// The token on line at kc byte column (its end counts too), or nullptr.
const Token* tokenAt(const std::vector<Token>& tokens, size_t line, size_t column);

}  // namespace kcls
