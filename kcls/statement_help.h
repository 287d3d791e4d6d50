// What the language server says of a statement word: its forms and a
// one-line summary, as the guide's statement reference gives them.
#pragma once
#include <span>
#include <string_view>

namespace kcls {

struct StatementHelp {
  std::string_view word;     // upper-case ASCII spelling as kc reads it, e.g. "ZWIEKSZ"
  std::string_view display;  // the Polish spelling in UTF-8, e.g. "ZWIĘKSZ" (same as word when it has no Polish letter)
  std::string_view forms;    // the statement's forms, one per line, e.g. "ZWIEKSZ target\nZWIEKSZ target, amount"
  std::string_view summary;  // one line
};

// Every statement word, in the guide's order.
std::span<const StatementHelp> statementHelp();

// The help of a word in ASCII or in the Mazowia code page, in any case;
// nullptr when kc has no such statement word.
const StatementHelp* findStatementHelp(std::string_view word);

}  // namespace kcls
