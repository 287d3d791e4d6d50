// The statement keywords: the handler of each and what it needs, and the
// keyword a statement word is.
#pragma once
#include <cstdint>
#include <string_view>

namespace kc {

using Handler = void (*)();

// What a handler needs beyond the call. readsWord: currentWord holds the
// statement word (to quote it in an error, say). ownWord: it quotes no word
// or sets its own first, so the word is not copied out of the source.
// repeats: as ownWord, and the emitting pass may replay it: it makes the
// same code in both passes, or notes the fixups that make it so (an include
// excepted, which changes the source).
enum WordUse : uint8_t { readsWord, ownWord, repeats };

struct Keyword {
  std::string_view word;  // upper case, Mazowia letters as bytes
  Handler handler;        // none: the statement is the one byte of code
  WordUse wordUse;
  uint8_t code = 0;  // without a handler, that byte (never 0)
};

// The keyword the word is, compared upper-cased, or nullptr.
const Keyword* findKeyword(std::string_view word);
// Whether a word that starts with c, in either case, may be a keyword whose
// statement is its one byte of code.
bool mayBeOneByteKeyword(uint8_t c);
// That byte for a word in the source buffer (eight bytes can be read from
// its start whatever its length), or 0 when the word is no such keyword.
uint8_t oneByteKeywordCode(std::string_view word);
// findKeyword for a word in the source buffer, where eight bytes can be read
// from its start whatever its length.
const Keyword* findKeywordInBuffer(std::string_view word);

}  // namespace kc
