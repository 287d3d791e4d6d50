// compileStatements: cuts the source into statement words and hands each to
// the handler of its statement.
#include "compiler/dispatcher.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <string_view>

#include "common/mazowia.h"
#include "compiler/byte_scan.h"
#include "compiler/code_sink.h"
#include "compiler/compile_state.h"
#include "compiler/current_source.h"
#include "compiler/diagnostics.h"
#include "compiler/emit.h"
#include "compiler/errors.h"
#include "compiler/handlers.h"
#include "compiler/params.h"
#include "compiler/statement_replay.h"
#include "compiler/symbols.h"
#include "compiler/text_limits.h"

namespace kc {

namespace {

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
  uint8_t code = 0;
};

// Tested in this order; a keyword with Polish letters has a row per form.
constexpr Keyword keywordTable[] = {
    // clang-format off
    {"ZMIENNA",                   declareVariable,           readsWord},
    {"STALA",                     declareConstant,           ownWord},
    {"STA\x9C" "A",               declareConstant,           ownWord},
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

void compileKeyword(const Keyword& keyword) {
  if (keyword.handler)
    keyword.handler();
  else
    emit({keyword.code});
}

const Keyword* findKeyword(std::string_view word) {
  if (word.size() > longestKeyword) return nullptr;
  const size_t group = groupOf(upCase[static_cast<uint8_t>(word[0])], word.size());
  for (size_t i = keywordIndex.groupStart[group]; i < keywordIndex.groupStart[group + 1]; ++i)
    if (sameLetters(keywordIndex.rows[i].word, word)) return &keywordIndex.rows[i];
  return nullptr;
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

// findKeyword for a word in the source buffer, where eight bytes can be read
// from its start whatever its length: one comparison of its first eight
// letters, without a branch on each, when they are ASCII.
const Keyword* findKeywordInBuffer(std::string_view word) {
  constexpr Letters highBits = ~Letters{0} / 0xFF * 0x80;
  Letters written;
  std::memcpy(&written, word.data(), lettersAtOnce);
  if (word.size() < lettersAtOnce) written &= ~(~Letters{0} << (8 * word.size()));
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

bool isBlank(uint8_t c) { return c == ' ' || c == '\t'; }

constexpr StopSet wordStops = stopsAt(" \t=#*");

// The first byte from here that wordStops holds.
const char* findWordEnd(const char* from) { return findStopOrLead<' ', '\t', '=', '#', '*', '\r'>(from); }

// Leading blanks are skipped; a blank ends a word and is consumed; "=" ends
// it unkept; "#" and "*" end it as its last character; the line end ends it
// unconsumed.
// The statement starts after the blanks before its word.
void readStatementWord() {
  CompileState& s = state();
  SourceFile& file = *s.source;
  std::string& word = s.currentWord;
  word.clear();
  uint8_t last = s.currentChar;
  s.statementStart = file.offset();
  while (last != '#' && last != '*' && last != '=') {
    const std::string_view run = file.takeRun(wordStops);
    if (!run.empty()) {
      appendCapped(word, run, upCase);
      last = static_cast<uint8_t>(run.back());
    }
    if (file.atLineEnd()) break;
    last = file.next();
    if (isBlank(last)) {
      if (!word.empty()) break;
      s.statementStart = file.offset();
    } else if (last != '=') {
      appendCapped(word, common::polishUpCase(last));
    }
  }
  s.currentChar = last;
}

// * remark: at least one character is read, even at the end of a line.
void skipComment() { state().currentChar = state().source->skipPastLineText(); }

bool isProcedureCall(const std::string& word) { return word.size() > 2 && word.find("()") == word.size() - 2; }

// True when the emitting pass may replay the statement (see compiler/statement_replay.h).
bool dispatchWord(const Keyword* keyword) {
  CompileState& s = state();
  const std::string& word = s.currentWord;
  // A word that starts with "*" is "*" alone: no keyword or call.
  if (word[0] == '*') {
    skipComment();
  } else if (word[0] == ':') {
    if (s.sizing()) declareLabel();
  } else if (keyword) {
    compileKeyword(*keyword);
    return keyword->wordUse == repeats;
  } else if (isProcedureCall(word)) {
    callProcedure();
  } else if (s.currentChar == '=') {
    compileAssignment();
    return false;
  } else {
    raiseError(errUnknownCommand);
  }
  return true;
}

bool dispatchObserved(const Keyword* keyword) {
  CompileState& s = state();
  StatementRecord record{s.pass, s.currentWord, s.codeCounter, 0, s.output->bytesWritten(), 0, {}};
  const bool repeats = dispatchWord(keyword);
  record.codeAfter = s.codeCounter;
  record.bytesAfter = s.output->bytesWritten();
  if (record.word[0] == ':') {
    if (const SymbolEntry* label = findSymbol(SymbolKind::Label, record.word)) record.labelAddress = label->address;
  }
  s.onStatement(record);
  return repeats;
}

// The statement whose word is in currentWord; a word that is empty is only
// right at the end of the line. True as for dispatchWord.
bool dispatchStatement(const Keyword* keyword) {
  CompileState& s = state();
  if (s.currentWord.empty()) {
    // "=", "#" or "*" left before the next word: no progress is possible.
    if (!atEndOfLine()) raiseError(errUnknownCommand);
    return true;
  }
  const bool repeats = s.onStatement ? dispatchObserved(keyword) : dispatchWord(keyword);
  if (s.statementWarnings) reportStatementWarnings();
  return repeats;
}

enum class Compiled { notPlain, once, alike };  // alike: the same in both passes

// The usual statement straight from the buffer: blanks, then a run of plain
// characters ended inside the buffer by a blank, CR, "#", "*" or "=", read
// and dispatched as above, with the word copied out only for a handler that
// reads it. notPlain, with nothing read, for anything else (a UTF-8 lead
// byte, the buffer's end, a text to be cut, a statement left at "#", "*" or
// "=", an observer, which is given every word).
Compiled compilePlainStatement() {
  CompileState& s = state();
  if (s.onStatement || s.currentChar == '#' || s.currentChar == '*' || s.currentChar == '=') return Compiled::notPlain;
  SourceFile& file = *s.source;
  const std::string_view text = file.buffered();
  const char* const begin = text.data();
  const char* at = begin;
  while (isBlank(static_cast<uint8_t>(*at))) ++at;
  const char* const wordStart = at;
  at = findWordEnd(at);
  const uint8_t stop = static_cast<uint8_t>(*at);
  size_t length = static_cast<size_t>(at - wordStart);
  if (at == begin + text.size() || isUtf8Lead(stop) || length >= longestText) return Compiled::notPlain;
  s.statementStart = file.offset() + static_cast<uint64_t>(wordStart - begin);
  if (stop != '\r') {
    s.currentChar = stop;
    ++at;
    if (stop == '#' || stop == '*') ++length;
  } else if (length != 0) {
    s.currentChar = static_cast<uint8_t>(at[-1]);
  } else if (wordStart != begin) {
    s.currentChar = static_cast<uint8_t>(wordStart[-1]);
  }
  file.skip(static_cast<size_t>(at - begin));
  const std::string_view word(wordStart, length);
  const Keyword* keyword = length != 0 ? findKeywordInBuffer(word) : nullptr;
  if (word == "*") {
    skipComment();
  } else if (keyword && keyword->wordUse != readsWord) {
    compileKeyword(*keyword);
  } else {
    assignThrough(s.currentWord, word, upCase);
    return dispatchStatement(keyword) ? Compiled::alike : Compiled::once;
  }
  if (s.statementWarnings) reportStatementWarnings();
  return !keyword || keyword->wordUse == repeats ? Compiled::alike : Compiled::once;
}

// The most code one line read by compileSimpleLines may make.
constexpr size_t mostSimpleLineCode = 64;

// The code of the line, into code (room for mostSimpleLineCode bytes), when
// the line is a remark, NIC and the flag words (any number, between blanks)
// or a "# " byte list of the usual form: the forms the general reader reads
// to the same code whatever the pass. Gives the count, or nothing.
std::optional<size_t> readSimpleLine(std::string_view line, uint8_t* code) {
  const char* at = line.data();
  const char* const end = at + line.size();  // the CR
  while (at != end && isBlank(static_cast<uint8_t>(*at))) ++at;
  if (at == end) return std::nullopt;
  // "*" right before the CR reads on past the line end.
  if (*at == '*') return end - at > 1 ? std::optional<size_t>(0) : std::nullopt;
  if (at[0] == '#' && at[1] == ' ') {
    // The LF after the CR is buffered: no operand is cut by the buffer's end.
    const ShortByteList list = scanShortByteList(at + 2, end + 1, {code, mostSimpleLineCode});
    if (list.count == 0 || list.stop != end) return std::nullopt;
    return list.count;
  }
  size_t count = 0;
  while (at != end) {
    const char* const wordStart = at;
    at = findWordEnd(at);
    if (at != end && !isBlank(static_cast<uint8_t>(*at))) return std::nullopt;
    const Keyword* keyword =
        at != wordStart ? findKeywordInBuffer({wordStart, static_cast<size_t>(at - wordStart)}) : nullptr;
    if (!keyword || keyword->handler || count == mostSimpleLineCode) return std::nullopt;
    code[count++] = keyword->code;
    while (at != end && isBlank(static_cast<uint8_t>(*at))) ++at;
  }
  return count;
}

// Sizing pass: whole lines of the forms above, read one after another
// without each statement's own steps, their code written a batch at a time.
// Stops at the first line of another form or not wholly buffered, leaving
// it unread; true when a line was read.
bool compileSimpleLines() {
  CompileState& s = state();
  if (s.currentChar == '#' || s.currentChar == '*' || s.currentChar == '=') return false;
  SourceFile& file = *s.source;
  std::array<uint8_t, 16 * mostSimpleLineCode> code;
  size_t codeSize = 0;
  bool read = false;
  for (std::string_view line; !(line = file.bufferedLine()).empty();) {
    const std::optional<size_t> lineCode = readSimpleLine(line, code.data() + codeSize);
    if (!lineCode) break;
    codeSize += *lineCode;
    if (code.size() - codeSize < mostSimpleLineCode) {
      emit(std::span<const uint8_t>(code.data(), codeSize));
      codeSize = 0;
    }
    file.skip(line.size() + 2);
    s.currentChar = '\n';
    read = true;
  }
  emit(std::span<const uint8_t>(code.data(), codeSize));
  return read;
}

// One statement and the line end after it; true when it is the same in both
// passes.
bool compileStatement() {
  CompileState& s = state();
  const Compiled compiled = compilePlainStatement();
  if (compiled == Compiled::notPlain) {
    readStatementWord();
    dispatchStatement(s.currentWord.empty() ? nullptr : findKeyword(s.currentWord));
  }
  if (atEndOfLine()) {
    const int afterLineEnd = s.source->takeLineEnd();
    if (afterLineEnd >= 0) {
      s.currentChar = static_cast<uint8_t>(afterLineEnd);
    } else {
      readChar();
      readChar();
    }
  }
  return compiled == Compiled::alike;
}

// In the emitting pass, a run the sizing pass noted: its text read past, its
// code written again.
void replayRun(const StatementReplay::Run& run) {
  CompileState& s = state();
  s.source->skipRead(run.sourceBytes);
  emit(s.replay.codeOf(run));
  s.currentChar = run.lastChar;
}

// The values the sizing pass's code could not hold, now that its tables are
// whole. A name still missing is an error of the emitting pass, which then
// compiles every statement so as to meet it where it stands.
void resolveFixups() {
  CompileState& s = state();
  using Use = StatementReplay::Fixup::Use;
  for (const StatementReplay::Fixup& fixup : s.replay.fixups()) {
    const SymbolEntry* entry = findSymbol(fixup.kind, fixup.name);
    if (!entry && fixup.use == Use::address) {
      s.replay.abandon();
      return;
    }
    const uint16_t value = fixup.use == Use::length ? (entry ? entry->length : 0) : entry->address;
    s.replay.patch(fixup.position, static_cast<uint16_t>(value - fixup.base));
  }
}

// A procedure that no KONIEC closed (the diagnostic points at its
// PROCEDURA), or code and data above 64 KB: refused before any .COM is
// written.
void checkSizingResults() {
  CompileState& s = state();
  for (const SymbolEntry& procedure : s.procedureTable) {
    if (procedure.length == 0) {
      s.currentWord = procedure.name;
      raiseErrorAt(errProcedureNotClosed, procedure.declared);
    }
  }
  constexpr uint64_t segmentSize = 0x10000, programStart = 0x100;
  if (s.output->bytesWritten() + s.dataBytesCounted + programStart > segmentSize)
    raiseErrorAt(errProgramTooLarge, SourcePoint{s.mainSourcePath});
}

}  // namespace

void endOfPass() {
  CompileState& s = state();
  if (s.sizing()) {
    checkSizingResults();
    s.replay.keepCode(s.output->takeKept());
    resolveFixups();
    s.dataImage.assign(s.dataSize, 0);
    s.dataBase = static_cast<uint16_t>(s.codeCounter + 0x100);
    s.dataPointer = s.dataBase;
    s.codeCounter = 0;
  } else {
    s.output->write(s.dataImage);
  }
}

void compileStatements() {
  CompileState& s = state();
  // An observer is shown every statement of both passes.
  const bool replaying = !s.onStatement;
  while (!sourceEnded()) {
    if (!replaying) {
      compileStatement();
    } else if (s.emitting()) {
      if (const StatementReplay::Run* run = s.replay.next())
        replayRun(*run);
      else
        compileStatement();
    } else {
      const SourceFile* const file = s.source;
      const uint64_t from = file->offset(), codeFrom = s.output->bytesWritten();
      const bool alike = compileSimpleLines() || compileStatement();
      // An include has changed the source: the statement is not replayed.
      s.replay.note(alike && s.source == file, s.source->offset() - from, codeFrom, s.output->bytesWritten(),
                    s.currentChar);
    }
  }
}

}  // namespace kc
