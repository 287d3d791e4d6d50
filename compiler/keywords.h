// The statement keywords: the handler of each and what it needs, and the
// keyword a statement word is.
//
// Adding a statement:
//  1. A row in keywordTable (keywords.cpp), upper case, a row more for each
//     form with Mazowia letters; a handler declared in handlers.h, or none
//     and the one byte of code the statement is.
//  2. wordCopied when the handler reads currentWord (to quote it in an
//     error, say); wordNotCopied spares the copy for one that quotes no
//     word or sets its own first.
//  3. replayable only when the statement makes the same code in both passes
//     from the same text; otherwise compiledAgain. (An include is never
//     replayed, whatever its row says: the source it changes shows.)
//  4. A replayable statement whose code holds an address or a length the
//     sizing pass cannot know yet notes it with replay.noteFixup
//     (statement_replay.h), which patches it between the passes.
//  5. A replayable statement that places data or adds a name (STALA) notes
//     it with replay.noteConstant, for the emitting pass to place again;
//     where it cannot vouch for the replay (a name repeated),
//     replay.abandon() makes every statement compile again, as a fixup
//     that names nothing does between the passes.
//  6. The quick line reader (simple_lines.cpp) reads lines made only of
//     one-byte keywords itself, by the slots below: a new one-byte keyword
//     is read there with nothing more to do, and must be shorter than eight
//     letters (a static_assert says so). Any other statement's lines go to
//     the general reader as before; the reader tests compare the two.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace kc {

using Handler = void (*)();

// Whether the handler reads currentWord, which then holds the statement word.
enum WordCopy : uint8_t { wordNotCopied, wordCopied };
// Whether the emitting pass may replay what the sizing pass made of the
// statement instead of compiling it again (compiler/statement_replay.h).
enum Replay : uint8_t { compiledAgain, replayable };

struct Keyword {
  std::string_view word;  // upper case, Mazowia letters as bytes
  Handler handler;        // none: the statement is the one byte of code
  WordCopy wordCopy;
  Replay replay;
  uint8_t code = 0;  // without a handler, that byte (never 0)
};

// Where a word to look up lies. copy: only its own bytes may be read.
// buffer: in the reading buffer, where eight bytes can be read from its
// start whatever its length. bufferOneByte: the same, when only a keyword
// that is its one byte of code is of use (the quick line reader's).
enum class WordAt : uint8_t { copy, buffer, bufferOneByte };

struct KeywordFound {
  const Keyword* row = nullptr;  // nullptr: the word is no keyword (of those asked for)
  uint8_t code = 0;              // row's one byte of code, 0 when it has none
};

// Every row, in the order a word is tested against them; a keyword with
// Polish letters has a row per form.
std::span<const Keyword> keywordRows();

// The ways lookUpKeyword takes, by where the word lies. The one-byte
// keywords are told by a hash of their first eight letters, a slot each:
// the quick line reader looks a word up with one comparison of them.
namespace keyword_lookup {

KeywordFound inCopy(std::string_view word);
KeywordFound inBuffer(std::string_view word);

// A word's first eight bytes as one number, as they lie in memory.
using Letters = uint64_t;
constexpr size_t lettersAtOnce = sizeof(Letters);
constexpr Letters byteOnes = ~Letters{0} / 0xFF, highBits = byteOnes * 0x80;

// The first eight bytes of a word in the buffer, those past its end zero.
inline Letters lettersOf(std::string_view word) {
  Letters written;
  std::memcpy(&written, word.data(), lettersAtOnce);
  return word.size() < lettersAtOnce ? written & ~(~Letters{0} << (8 * word.size())) : written;
}

// ASCII letters of eight bytes at once to upper case: a byte from "a" to
// "z" loses 20h. Bytes from 80h on are left to the caller.
constexpr Letters asciiUpCase(Letters letters) {
  const Letters fromA = letters + byteOnes * (0x80 - 'a');      // high bit: at least "a"
  const Letters pastZ = letters + byteOnes * (0x80 - 'z' - 1);  // high bit: past "z"
  return letters - ((fromA & ~pastZ & highBits) >> 2);
}

// The length is compared too: a word that ends in a NUL byte has the
// letters of the keyword without it.
struct OneByteSlot {
  Letters letters;  // 0: no keyword
  const Keyword* row;
  uint8_t length;
  uint8_t code;
};
constexpr unsigned oneByteSlotBits = 4;
constexpr size_t slotOf(Letters letters, uint64_t multiplier) {
  return static_cast<size_t>(letters * multiplier >> (64 - oneByteSlotBits));
}
extern const std::array<OneByteSlot, size_t{1} << oneByteSlotBits> oneByteSlots;
extern const uint64_t oneByteMultiplier;
extern const std::array<bool, 256> mayStartOneByte;  // by a word's first byte, in either case
// A word with Mazowia letters, looked up the general way.
KeywordFound oneByteOutsideAscii(std::string_view word);

inline KeywordFound oneByteInBuffer(std::string_view word) {
  if (!mayStartOneByte[static_cast<uint8_t>(word[0])] || word.size() >= lettersAtOnce) return {};
  const Letters written = lettersOf(word);
  if (written & highBits) return oneByteOutsideAscii(word);
  const Letters letters = asciiUpCase(written);
  const OneByteSlot& slot = oneByteSlots[slotOf(letters, oneByteMultiplier)];
  if (slot.letters != letters || slot.length != word.size()) return {};
  return {slot.row, slot.code};
}

}  // namespace keyword_lookup

// The keyword the word is, compared upper-cased. Inline: each caller's
// where is a constant, and the quick line reader's look-ups take no call.
inline KeywordFound lookUpKeyword(std::string_view word, WordAt where) {
  switch (where) {
  case WordAt::copy: return keyword_lookup::inCopy(word);
  case WordAt::buffer: return keyword_lookup::inBuffer(word);
  case WordAt::bufferOneByte: return keyword_lookup::oneByteInBuffer(word);
  }
  return {};
}

}  // namespace kc
