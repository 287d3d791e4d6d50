/*
 * Finds the keyword row for a word of the source, whatever its letter case. The table is written
 * in reading order and regrouped at compile time by first character and length, so a lookup tests
 * only the few rows that could match. Words whose first eight letters are ASCII are compared as
 * one 64-bit number, and others go letter by letter through the Mazovia upper-case table. Keywords
 * that are a single byte of code also get a hash table without collisions and a filter on the
 * first character, both derived from the same rows, so a new row needs no other change here.
 */
#include "compiler/keywords.h"

#include <algorithm>
#include <array>
#include <bit>

#include "common/mazowia.h"
#include "compiler/handlers.h"

namespace kc {

namespace {

// Tested in this order; a keyword with Polish letters has a row per form.
constexpr Keyword keywordTable[] = {
    // clang-format off
    {"ZMIENNA",                   declareVariable,           wordCopied,     compiledAgain},
    {"STALA",                     declareConstant,           wordNotCopied,  replayable},
    {"STA\x9C" "A",               declareConstant,           wordNotCopied,  replayable},
    {"PROCEDURA",                 declareProcedure,          wordNotCopied,  replayable},
    {"#",                         compileDirective,          wordNotCopied,  replayable},
    {"I-",                        nullptr,                   wordNotCopied,  replayable, 0xFA},  // cli
    {"I+",                        nullptr,                   wordNotCopied,  replayable, 0xFB},  // sti
    {"D-",                        nullptr,                   wordNotCopied,  replayable, 0xFC},  // cld
    {"D+",                        nullptr,                   wordNotCopied,  replayable, 0xFD},  // std
    {"C-",                        nullptr,                   wordNotCopied,  replayable, 0xF8},  // clc
    {"C+",                        nullptr,                   wordNotCopied,  replayable, 0xF9},  // stc
    {"KONIEC",                    compileKoniec,             wordNotCopied,  replayable},
    {"NIC",                       nullptr,                   wordNotCopied,  replayable, 0x90},  // nop
    {"PISZ",                      compilePisz,               wordCopied,     compiledAgain},
    {"PISZL",                     compilePiszl,              wordCopied,     compiledAgain},
    {"PISZ8",                     compilePisz8,              wordCopied,     compiledAgain},
    {"CZYTAJ",                    compileCzytaj,             wordCopied,     compiledAgain},
    {"KLAWISZ",                   compileKlawisz,            wordCopied,     compiledAgain},
    {"PRZERWANIE",                compilePrzerwanie,         wordCopied,     compiledAgain},
    {"CZYSC",                     compileCzysc,              wordCopied,     compiledAgain},
    {"CZY\x98\x95",               compileCzysc,              wordCopied,     compiledAgain},
    {"POZYCJA",                   compilePozycja,            wordCopied,     compiledAgain},
    {"DOPORTU",                   compileDoPortu,            wordCopied,     compiledAgain},
    {"ZPORTU",                    compileZPortu,             wordCopied,     compiledAgain},
    {"SKOK",                      compileSkok,               wordNotCopied,  replayable},
    {"&SKOK",                     compileSkokEqual,          wordNotCopied,  replayable},
    {"<>SKOK",                    compileSkokNotEqual,       wordNotCopied,  replayable},
    {"<SKOK",                     compileSkokBelow,          wordNotCopied,  replayable},
    {">SKOK",                     compileSkokAbove,          wordNotCopied,  replayable},
    {"<&SKOK",                    compileSkokBelowOrEqual,   wordNotCopied,  replayable},
    {">&SKOK",                    compileSkokAboveOrEqual,   wordNotCopied,  replayable},
    {"ZWIEKSZ",                   compileZwieksz,            wordCopied,     compiledAgain},
    {"ZWI\x90KSZ",                compileZwieksz,            wordCopied,     compiledAgain},
    {"ZMNIEJSZ",                  compileZmniejsz,           wordCopied,     compiledAgain},
    {"POROWNAJ",                  compilePorownaj,           wordCopied,     compiledAgain},
    {"POR\xA3WNAJ",               compilePorownaj,           wordCopied,     compiledAgain},
    {"LADUJ",                     compileLaduj,              wordCopied,     compiledAgain},
    {"\x9C" "ADUJ",               compileLaduj,              wordCopied,     compiledAgain},
    {"USTAW",                     compileUstaw,              wordCopied,     compiledAgain},
    {"TRYB",                      compileTryb,               wordCopied,     compiledAgain},
    {"PUNKT",                     compilePunkt,              wordCopied,     compiledAgain},
    {"POKAZMYSZ",                 compilePokazMysz,          wordCopied,     compiledAgain},
    {"POKA\xA1MYSZ",              compilePokazMysz,          wordCopied,     compiledAgain},
    {"UKRYJMYSZ",                 compileUkryjMysz,          wordCopied,     compiledAgain},
    {"STANPRZYCISKOW",            compileStanPrzyciskow,     wordCopied,     compiledAgain},
    {"STANPRZYCISK\xA3W",         compileStanPrzyciskow,     wordCopied,     compiledAgain},
    {"CZEKAJ",                    compileCzekaj,             wordCopied,     compiledAgain},
    {"PISZZNAK",                  compilePiszZnak,           wordCopied,     compiledAgain},
    {"TWORZKATALOG",              compileTworzKatalog,       wordCopied,     compiledAgain},
    {"TW\xA3RZKATALOG",           compileTworzKatalog,       wordCopied,     compiledAgain},
    {"USUNKATALOG",               compileUsunKatalog,        wordCopied,     compiledAgain},
    {"USU\xA5KATALOG",            compileUsunKatalog,        wordCopied,     compiledAgain},
    {"ZMIENKATALOG",              compileZmienKatalog,       wordCopied,     compiledAgain},
    {"ZMIE\xA5KATALOG",           compileZmienKatalog,       wordCopied,     compiledAgain},
    {"USUNPLIK",                  compileUsunPlik,           wordCopied,     compiledAgain},
    {"USU\xA5PLIK",               compileUsunPlik,           wordCopied,     compiledAgain},
    {"ZMIENNAZWE",                compileZmienNazwe,         wordCopied,     compiledAgain},
    {"ZMIE\xA5NAZW\x90",          compileZmienNazwe,         wordCopied,     compiledAgain},
    {"TWORZPLIK",                 compileTworzPlik,          wordCopied,     compiledAgain},
    {"TW\xA3RZPLIK",              compileTworzPlik,          wordCopied,     compiledAgain},
    {"OTWORZ",                    compileOtworz,             wordCopied,     compiledAgain},
    {"OTW\xA3RZ",                 compileOtworz,             wordCopied,     compiledAgain},
    {"ZAMKNIJ",                   compileZamknij,            wordCopied,     compiledAgain},
    {"LOSOWA8",                   compileLosowa8,            wordCopied,     compiledAgain},
    {"LOSOWA16",                  compileLosowa16,           wordCopied,     compiledAgain},
    // clang-format on
};

// Words are compared whole, so only the rows of the word's first character
// and length can match: the table grouped so (in table order within a
// group) finds the row that testing in order finds.
constexpr size_t longestKeyword = 15;
// Sixteen numbers are set aside for each first character, one per length from 0 to 15: "NIC" is 78
// * 16 + 3 = 1251. A length of 16 would run into the next character's numbers, so lookups check
// the length before calling this.
constexpr size_t groupOf(uint8_t first, size_t length) { return first * (longestKeyword + 1) + length; }

using keyword_lookup::Letters, keyword_lookup::lettersAtOnce, keyword_lookup::highBits, keyword_lookup::asciiUpCase,
    keyword_lookup::lettersOf;

// A keyword's first eight bytes as one number, bytes past its end zero: a
// word in the buffer is compared with it at once.
static_assert(std::endian::native == std::endian::little);
// The first character goes into the lowest byte, where inBuffer reads it back to choose the group:
// "NIC" becomes 0x43494E. Letters after the eighth are dropped, so longer words need a further
// comparison.
constexpr Letters firstLettersOf(std::string_view word) {
  Letters letters = 0;
  for (size_t i = 0; i < std::min(word.size(), lettersAtOnce); ++i)
    letters |= Letters{static_cast<uint8_t>(word[i])} << (8 * i);
  return letters;
}
static_assert(asciiUpCase(firstLettersOf("nic ZaZ{`")) == firstLettersOf("NIC ZAZ{`"));

// The keywords regrouped for lookup; rows and firstLetters share one index. groupStart has an
// entry for each of the 4096 groups and one more, so that the last group has an end too. Its
// entries are single bytes, which limits the table to 255 rows.
struct KeywordIndex {
  std::array<Keyword, std::size(keywordTable)> rows{};
  std::array<Letters, std::size(keywordTable)> firstLetters{};  // of each row
  // rows[groupStart[g] .. groupStart[g + 1]) are group g's
  std::array<uint8_t, groupOf(255, longestKeyword) + 2> groupStart{};
};

constexpr KeywordIndex keywordIndex = [] {
  KeywordIndex index;
  // A counting sort: each group's size, their starts, then the rows in table
  // order into their groups.
  for (const Keyword& k : keywordTable) ++index.groupStart[groupOf(static_cast<uint8_t>(k.word[0]), k.word.size()) + 1];
  // Each size was counted one entry late, so the running sum leaves in entry g the number of rows
  // before group g. PISZL, PISZ8 and PUNKT make up group 80 * 16 + 5 = 1285, so entry 1286 ends up
  // 3 above entry 1285.
  for (size_t group = 1; group < index.groupStart.size(); ++group)
    index.groupStart[group] = static_cast<uint8_t>(index.groupStart[group] + index.groupStart[group - 1]);
  // The copy moves forward as rows are placed, while groupStart keeps the starts. Advancing
  // groupStart itself would leave each entry at its group's end.
  auto next = index.groupStart;
  for (const Keyword& k : keywordTable) index.rows[next[groupOf(static_cast<uint8_t>(k.word[0]), k.word.size())]++] = k;
  // Done after the rows are placed, as the numbers follow the grouped order and not the table's.
  for (size_t row = 0; row < index.rows.size(); ++row) index.firstLetters[row] = firstLettersOf(index.rows[row].word);
  return index;
}();
// A longer keyword would be filed under another first character, and lookups turn away words of
// that length before they search.
static_assert(std::all_of(std::begin(keywordTable), std::end(keywordTable),
                          [](const Keyword& k) { return k.word.size() <= longestKeyword; }));

// Keywords are compared with the word upper-cased, which leaves a word that
// is upper case already as it is.
constexpr const auto& upCase = common::mazowia::upCaseTable;
static_assert([] {
  for (int c = 0; c < 256; ++c)
    if (upCase[upCase[c]] != upCase[c]) return false;
  return true;
}());

// Compared in place: the words are a few letters long, shorter than a call
// to the library's compare, and the lengths are known to be equal.
bool sameLetters(std::string_view keyword, std::string_view word) {
  // Only the word is upper-cased, so a table row must be written in capitals or it is never found.
  // The casts matter for letters such as \x9C: where char is signed they would otherwise be
  // negative indexes into upCase.
  for (size_t i = 0; i < keyword.size(); ++i)
    if (keyword[i] != static_cast<char>(upCase[static_cast<uint8_t>(word[i])])) return false;
  return true;
}

using keyword_lookup::oneByteSlotBits, keyword_lookup::slotOf;
// With at most seven letters the whole keyword fits in its number and leaves the top byte zero, so
// keywords of different lengths cannot share a number. A code of 0 marks a row as having no single
// byte, so 0 itself cannot be such a keyword's code.
static_assert(std::all_of(std::begin(keywordTable), std::end(keywordTable),
                          [](const Keyword& k) { return k.code == 0 || k.word.size() < lettersAtOnce; }));

// row counts in the grouped order, not in keywordTable. The pointer stays valid for the whole run,
// as the index is a constant.
KeywordFound foundAt(size_t row) { return {&keywordIndex.rows[row], keywordIndex.rows[row].code}; }

}  // namespace

// The slots' multiplier, found by trying: the first that gives each
// one-byte keyword a slot of its own.
constexpr uint64_t keyword_lookup::oneByteMultiplier = [] {
  // Steps of two keep the multiplier odd, so multiplying modulo 2^64 maps different letters to
  // different products. The search runs in the compiler: a set of keywords for which it found no
  // multiplier would stop the build, not the program.
  for (uint64_t multiplier = 0x9E3779B97F4A7C15;; multiplier += 2) {
    std::array<bool, size_t{1} << oneByteSlotBits> taken{};
    bool clash = false;
    for (const Keyword& k : keywordTable) {
      if (k.code == 0) continue;
      // The slot must be computed here exactly as when oneByteSlots is filled, or the absence of
      // clashes proven here would not hold there.
      const size_t slot = slotOf(firstLettersOf(k.word), multiplier);
      clash = clash || taken[slot];
      taken[slot] = true;
    }
    if (!clash) return multiplier;
  }
}();

// Each keyword with a code is stored without looking for a free place, which is sound only because
// the multiplier was chosen to give them separate slots. The row pointers lead into keywordIndex,
// as those from foundAt do, so either way of finding a keyword gives the same row.
constexpr std::array<keyword_lookup::OneByteSlot, size_t{1} << oneByteSlotBits> keyword_lookup::oneByteSlots = [] {
  std::array<OneByteSlot, size_t{1} << oneByteSlotBits> slots{};
  for (size_t row = 0; row < keywordIndex.rows.size(); ++row) {
    const Keyword& k = keywordIndex.rows[row];
    if (k.code != 0)
      slots[slotOf(keywordIndex.firstLetters[row], oneByteMultiplier)] = {
          keywordIndex.firstLetters[row], &keywordIndex.rows[row], static_cast<uint8_t>(k.word.size()), k.code};
  }
  return slots;
}();

// True for I, D, C and N and for the characters upCase turns into them, such as their small
// letters. It can only rule a word out: CZEKAJ begins with C as well but has a handler and no
// code.
constexpr std::array<bool, 256> keyword_lookup::mayStartOneByte = [] {
  std::array<bool, 256> starts{};
  for (int c = 0; c < 256; ++c)
    for (const Keyword& k : keywordTable)
      starts[c] = starts[c] || (k.code != 0 && static_cast<uint8_t>(k.word[0]) == upCase[c]);
  return starts;
}();

// Gives the rows in the order they are written, with both spellings of a keyword where there are
// two. They are different objects from the rows a KeywordFound points to, so match them by word
// and not by address.
std::span<const Keyword> keywordRows() { return keywordTable; }

// A word of any length and letters, read within its length.
KeywordFound keyword_lookup::inCopy(std::string_view word) {
  // The empty word has no first character to read, and a word over 15 letters would select a group
  // that belongs to another character.
  if (word.empty() || word.size() > longestKeyword) return {};
  const size_t group = groupOf(upCase[static_cast<uint8_t>(word[0])], word.size());
  // A group without rows starts where the next one does, so the loop is skipped and the word is
  // not found.
  for (size_t i = keywordIndex.groupStart[group]; i < keywordIndex.groupStart[group + 1]; ++i)
    if (sameLetters(keywordIndex.rows[i].word, word)) return foundAt(i);
  return {};
}

// One comparison of the first eight letters, without a branch on each, when
// they are ASCII.
KeywordFound keyword_lookup::inBuffer(std::string_view word) {
  const Letters written = lettersOf(word);
  // A letter outside ASCII among the first eight, as in "STA\x9C" "A", needs the Mazovia table,
  // which the arithmetic upper-casing does not replace. Words that are too long take the same way
  // out and come back as not found.
  if (written & highBits || word.size() > longestKeyword) return inCopy(word);
  const Letters letters = asciiUpCase(written);
  // The lowest byte is the first letter, already upper-cased, so "pisz" and "PISZ" both search
  // group 80 * 16 + 4 = 1284.
  const size_t group = groupOf(static_cast<uint8_t>(letters), word.size());
  for (size_t i = keywordIndex.groupStart[group]; i < keywordIndex.groupStart[group + 1]; ++i) {
    // Up to eight letters the number decides alone, as the group has already fixed the length.
    // Longer words need their tail compared: "PROCEDURY" agrees with PROCEDURA in length and in
    // the first eight letters and differs only in the ninth. The tail goes through the upper-case
    // table, so the \xA3 in "STANPRZYCISK\xA3W", its thirteenth letter, is handled here too.
    if (keywordIndex.firstLetters[i] == letters &&
        (word.size() <= lettersAtOnce ||
         sameLetters(keywordIndex.rows[i].word.substr(lettersAtOnce), word.substr(lettersAtOnce))))
      return foundAt(i);
  }
  return {};
}

// inCopy searches all keywords, so a match that has a handler instead of a code is turned into not
// found: "STA\x9C" "A" is in the table, yet the result here is empty.
KeywordFound keyword_lookup::oneByteOutsideAscii(std::string_view word) {
  const KeywordFound found = inCopy(word);
  return found.code != 0 ? found : KeywordFound{};
}

}  // namespace kc
