#include "compiler/keywords.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "common/mazowia.h"
#include "compiler/handlers.h"

namespace kc {

namespace {

// Tested in this order; a keyword with Polish letters has a row per form.
constexpr Keyword keywordTable[] = {
    // clang-format off
    {"ZMIENNA",                   declareVariable,           readsWord},
    {"STALA",                     declareConstant,           repeats},
    {"STA\x9C" "A",               declareConstant,           repeats},
    {"PROCEDURA",                 declareProcedure,          repeats},
    {"#",                         compileDirective,          repeats},
    {"I-",                        nullptr,                   repeats, 0xFA},  // cli
    {"I+",                        nullptr,                   repeats, 0xFB},  // sti
    {"D-",                        nullptr,                   repeats, 0xFC},  // cld
    {"D+",                        nullptr,                   repeats, 0xFD},  // std
    {"C-",                        nullptr,                   repeats, 0xF8},  // clc
    {"C+",                        nullptr,                   repeats, 0xF9},  // stc
    {"KONIEC",                    compileKoniec,             repeats},
    {"NIC",                       nullptr,                   repeats, 0x90},  // nop
    {"PISZ",                      compilePisz,               readsWord},
    {"PISZL",                     compilePiszl,              readsWord},
    {"PISZ8",                     compilePisz8,              readsWord},
    {"CZYTAJ",                    compileCzytaj,             readsWord},
    {"KLAWISZ",                   compileKlawisz,            readsWord},
    {"PRZERWANIE",                compilePrzerwanie,         readsWord},
    {"CZYSC",                     compileCzysc,              readsWord},
    {"CZY\x98\x95",               compileCzysc,              readsWord},
    {"POZYCJA",                   compilePozycja,            readsWord},
    {"DOPORTU",                   compileDoPortu,            readsWord},
    {"ZPORTU",                    compileZPortu,             readsWord},
    {"SKOK",                      compileSkok,               repeats},
    {"&SKOK",                     compileSkokEqual,          repeats},
    {"<>SKOK",                    compileSkokNotEqual,       repeats},
    {"<SKOK",                     compileSkokBelow,          repeats},
    {">SKOK",                     compileSkokAbove,          repeats},
    {"<&SKOK",                    compileSkokBelowOrEqual,   repeats},
    {">&SKOK",                    compileSkokAboveOrEqual,   repeats},
    {"ZWIEKSZ",                   compileZwieksz,            readsWord},
    {"ZWI\x90KSZ",                compileZwieksz,            readsWord},
    {"ZMNIEJSZ",                  compileZmniejsz,           readsWord},
    {"POROWNAJ",                  compilePorownaj,           readsWord},
    {"POR\xA3WNAJ",               compilePorownaj,           readsWord},
    {"LADUJ",                     compileLaduj,              readsWord},
    {"\x9C" "ADUJ",               compileLaduj,              readsWord},
    {"USTAW",                     compileUstaw,              readsWord},
    {"TRYB",                      compileTryb,               readsWord},
    {"PUNKT",                     compilePunkt,              readsWord},
    {"POKAZMYSZ",                 compilePokazMysz,          readsWord},
    {"POKA\xA1MYSZ",              compilePokazMysz,          readsWord},
    {"UKRYJMYSZ",                 compileUkryjMysz,          readsWord},
    {"STANPRZYCISKOW",            compileStanPrzyciskow,     readsWord},
    {"STANPRZYCISK\xA3W",         compileStanPrzyciskow,     readsWord},
    {"CZEKAJ",                    compileCzekaj,             readsWord},
    {"PISZZNAK",                  compilePiszZnak,           readsWord},
    {"TWORZKATALOG",              compileTworzKatalog,       readsWord},
    {"TW\xA3RZKATALOG",           compileTworzKatalog,       readsWord},
    {"USUNKATALOG",               compileUsunKatalog,        readsWord},
    {"USU\xA5KATALOG",            compileUsunKatalog,        readsWord},
    {"ZMIENKATALOG",              compileZmienKatalog,       readsWord},
    {"ZMIE\xA5KATALOG",           compileZmienKatalog,       readsWord},
    {"USUNPLIK",                  compileUsunPlik,           readsWord},
    {"USU\xA5PLIK",               compileUsunPlik,           readsWord},
    {"ZMIENNAZWE",                compileZmienNazwe,         readsWord},
    {"ZMIE\xA5NAZW\x90",          compileZmienNazwe,         readsWord},
    {"TWORZPLIK",                 compileTworzPlik,          readsWord},
    {"TW\xA3RZPLIK",              compileTworzPlik,          readsWord},
    {"OTWORZ",                    compileOtworz,             readsWord},
    {"OTW\xA3RZ",                 compileOtworz,             readsWord},
    {"ZAMKNIJ",                   compileZamknij,            readsWord},
    {"LOSOWA8",                   compileLosowa8,            readsWord},
    {"LOSOWA16",                  compileLosowa16,           readsWord},
    // clang-format on
};

// Words are compared whole, so only the rows of the word's first character
// and length can match: the table grouped so (in table order within a
// group) finds the row that testing in order finds.
constexpr size_t longestKeyword = 15;
constexpr size_t groupOf(uint8_t first, size_t length) { return first * (longestKeyword + 1) + length; }

// A keyword's first eight bytes as one number, as they lie in memory, bytes
// past its end zero: a word in the buffer is compared with it at once.
using Letters = uint64_t;
constexpr size_t lettersAtOnce = sizeof(Letters);
static_assert(std::endian::native == std::endian::little);
constexpr Letters firstLettersOf(std::string_view word) {
  Letters letters = 0;
  for (size_t i = 0; i < std::min(word.size(), lettersAtOnce); ++i)
    letters |= Letters{static_cast<uint8_t>(word[i])} << (8 * i);
  return letters;
}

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
  for (size_t group = 1; group < index.groupStart.size(); ++group)
    index.groupStart[group] = static_cast<uint8_t>(index.groupStart[group] + index.groupStart[group - 1]);
  auto next = index.groupStart;
  for (const Keyword& k : keywordTable) index.rows[next[groupOf(static_cast<uint8_t>(k.word[0]), k.word.size())]++] = k;
  for (size_t row = 0; row < index.rows.size(); ++row) index.firstLetters[row] = firstLettersOf(index.rows[row].word);
  return index;
}();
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
  for (size_t i = 0; i < keyword.size(); ++i)
    if (keyword[i] != static_cast<char>(upCase[static_cast<uint8_t>(word[i])])) return false;
  return true;
}

// ASCII letters of eight bytes at once to upper case: a byte from "a" to
// "z" loses 20h. Bytes from 80h on are left to the caller.
constexpr Letters asciiUpCase(Letters letters) {
  constexpr Letters ones = ~Letters{0} / 0xFF, highBits = ones * 0x80;
  const Letters fromA = letters + ones * (0x80 - 'a');      // high bit: at least "a"
  const Letters pastZ = letters + ones * (0x80 - 'z' - 1);  // high bit: past "z"
  return letters - ((fromA & ~pastZ & highBits) >> 2);
}
static_assert(asciiUpCase(firstLettersOf("nic ZaZ{`")) == firstLettersOf("NIC ZAZ{`"));

// By the first letter upper-cased.
constexpr std::array<bool, 256> oneByteKeywordStarts = [] {
  std::array<bool, 256> starts{};
  for (const Keyword& k : keywordTable)
    if (k.code != 0) starts[static_cast<uint8_t>(k.word[0])] = true;
  return starts;
}();

// The one-byte keywords by a hash of their letters, a slot each, found by
// trying multipliers: a word is looked up with one comparison and no branch.
// The length is compared too: a word that ends in a NUL byte has the
// letters of the keyword without it.
struct OneByteKeyword {
  Letters letters;
  uint8_t length;
  uint8_t code;
};
constexpr unsigned oneByteSlotBits = 4;
constexpr size_t slotOf(Letters letters, uint64_t multiplier) {
  return static_cast<size_t>(letters * multiplier >> (64 - oneByteSlotBits));
}
constexpr uint64_t oneByteMultiplier = [] {
  for (uint64_t multiplier = 0x9E3779B97F4A7C15;; multiplier += 2) {
    std::array<bool, size_t{1} << oneByteSlotBits> taken{};
    bool clash = false;
    for (const Keyword& k : keywordTable) {
      if (k.code == 0) continue;
      const size_t slot = slotOf(firstLettersOf(k.word), multiplier);
      clash = clash || taken[slot];
      taken[slot] = true;
    }
    if (!clash) return multiplier;
  }
}();
constexpr std::array<OneByteKeyword, size_t{1} << oneByteSlotBits> oneByteKeywords = [] {
  std::array<OneByteKeyword, size_t{1} << oneByteSlotBits> slots{};  // letters 0: no keyword
  for (const Keyword& k : keywordTable)
    if (k.code != 0)
      slots[slotOf(firstLettersOf(k.word), oneByteMultiplier)] = {firstLettersOf(k.word),
                                                                  static_cast<uint8_t>(k.word.size()), k.code};
  return slots;
}();
static_assert(std::all_of(std::begin(keywordTable), std::end(keywordTable),
                          [](const Keyword& k) { return k.code == 0 || k.word.size() < lettersAtOnce; }));

// The first eight bytes of a word in the buffer, those past its end zero.
Letters lettersOf(std::string_view word) {
  Letters written;
  std::memcpy(&written, word.data(), lettersAtOnce);
  return word.size() < lettersAtOnce ? written & ~(~Letters{0} << (8 * word.size())) : written;
}

constexpr Letters highBits = ~Letters{0} / 0xFF * 0x80;

}  // namespace

bool mayBeOneByteKeyword(uint8_t c) { return oneByteKeywordStarts[upCase[c]]; }

uint8_t oneByteKeywordCode(std::string_view word) {
  if (word.size() >= lettersAtOnce) return 0;
  const Letters written = lettersOf(word);
  if (written & highBits) {
    const Keyword* keyword = findKeyword(word);
    return keyword ? keyword->code : 0;
  }
  const Letters letters = asciiUpCase(written);
  const OneByteKeyword& slot = oneByteKeywords[slotOf(letters, oneByteMultiplier)];
  return slot.letters == letters && slot.length == word.size() ? slot.code : 0;
}

const Keyword* findKeyword(std::string_view word) {
  if (word.size() > longestKeyword) return nullptr;
  const size_t group = groupOf(upCase[static_cast<uint8_t>(word[0])], word.size());
  for (size_t i = keywordIndex.groupStart[group]; i < keywordIndex.groupStart[group + 1]; ++i)
    if (sameLetters(keywordIndex.rows[i].word, word)) return &keywordIndex.rows[i];
  return nullptr;
}

// One comparison of the first eight letters, without a branch on each, when
// they are ASCII.
const Keyword* findKeywordInBuffer(std::string_view word) {
  const Letters written = lettersOf(word);
  if (written & highBits || word.size() > longestKeyword) return findKeyword(word);
  const Letters letters = asciiUpCase(written);
  const size_t group = groupOf(static_cast<uint8_t>(letters), word.size());
  for (size_t i = keywordIndex.groupStart[group]; i < keywordIndex.groupStart[group + 1]; ++i) {
    const Keyword& row = keywordIndex.rows[i];
    if (keywordIndex.firstLetters[i] == letters &&
        (word.size() <= lettersAtOnce || sameLetters(row.word.substr(lettersAtOnce), word.substr(lettersAtOnce))))
      return &row;
  }
  return nullptr;
}

}  // namespace kc
