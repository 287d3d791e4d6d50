// Reading a statement's text operand, and the name tests and variable lookup
// that the code generators share.
#pragma once
#include <cstdint>
#include <string>

namespace kc {

// The rest of the source line exactly as written, read to its end and cut to
// longestText characters.
std::string readLineText();

// The literal text followed by the terminator the statement adds, with the
// text cut so that the whole fits longestText and the terminator survives.
std::string cutLiteral(const std::string& text, const std::string& terminator);

// The type sigil of a variable or constant name: "%" word, "&" byte, "$" string.
inline char sigilOf(const std::string& name) { return name.empty() ? '\0' : name[0]; }
inline bool isWordOrByteName(const std::string& name) { return sigilOf(name) == '%' || sigilOf(name) == '&'; }

// The address of the declared variable of that (upper-cased) name; error 7
// naming it when there is none. Constants are not searched, since they cannot
// be written to. In the sizing pass no variable is declared yet: 0, no error.
uint16_t requireVariableAddress(const std::string& name);

}  // namespace kc
