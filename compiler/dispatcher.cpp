// compileStatements: cuts the source into statement words and hands each to
// the handler of its statement.
#include "compiler/dispatcher.h"

#include <algorithm>
#include <span>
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
#include "compiler/keywords.h"
#include "compiler/program_end.h"
#include "compiler/simple_lines.h"
#include "compiler/statement_replay.h"
#include "compiler/symbols.h"
#include "compiler/text_limits.h"

namespace kc {

namespace {

// Statement words are kept upper-cased.
constexpr const auto& upCase = common::mazowia::upCaseTable;

void compileKeyword(const Keyword& keyword) {
  if (keyword.handler)
    keyword.handler();
  else
    emit({keyword.code});
}

constexpr StopSet wordStops = stopsAt(" \t=#*");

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
  while (!endsWordHere(last)) {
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

// After a "*" that ends its line: whether the line after it, which the
// remark takes too, holds a statement (as far as it is buffered).
bool nextLineHoldsStatement() {
  const std::string_view text = state().source->buffered();
  const char* const end = findLineEnd(text.data() + 1, state().reader);
  const char* at = text.data() + 1;
  while (at < end && (isBlank(static_cast<uint8_t>(*at)) || *at == '\n')) ++at;
  return at < end && *at != '*';
}

// * remark: at least one character is read, even at the end of a line.
void skipComment() {
  CompileState& s = state();
  if (s.sizing() && !sourceEnded() && atEndOfLine() && nextLineHoldsStatement())
    warn(Warning::CommentTakesNextLine, statementPoint());
  s.currentChar = s.source->skipPastLineText(s.reader);
}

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
    return keyword->replay == replayable;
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

// What is reported and followed once a statement has been compiled.
void finishStatement(uint16_t codeBefore) {
  CompileState& s = state();
  if (s.statementWarnings) reportStatementWarnings();
  if (s.sizing())
    noteStatementFlow(codeBefore);
  else
    s.statementFlow = StatementFlow::byCode;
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
  const uint16_t codeBefore = s.codeCounter;
  const bool repeats = s.onStatement ? dispatchObserved(keyword) : dispatchWord(keyword);
  finishStatement(codeBefore);
  return repeats;
}

enum class Compiled { notPlain, once, alike };  // alike: the same in both passes

// The usual statement straight from the buffer: blanks, then a run of plain
// characters ended inside the buffer by a blank, CR, "#", "*" or "=", read
// and dispatched as above, with the word copied out only for a handler that
// reads it. notPlain, with nothing read, for anything else (a UTF-8 lead
// byte, the buffer's end, a text to be cut, a statement left at "#", "*" or
// "=", the general reader).
Compiled compilePlainStatement() {
  CompileState& s = state();
  if (!s.quick() || endsWordHere(s.currentChar)) return Compiled::notPlain;
  SourceFile& file = *s.source;
  const std::string_view text = file.buffered();
  const char* const begin = text.data();
  const char* const wordStart = skipBlanks(begin);
  const char* at = findWordEnd(wordStart);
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
  ++s.readerCounts.plainWord;
  const std::string_view word(wordStart, length);
  const bool remark = word == "*";
  const Keyword* keyword = remark || length == 0 ? nullptr : lookUpKeyword(word, WordAt::buffer).row;
  const bool wordUnused = remark || (keyword && keyword->wordCopy == wordNotCopied);
  if (!wordUnused) {
    assignThrough(s.currentWord, word, upCase);
    return dispatchStatement(keyword) ? Compiled::alike : Compiled::once;
  }
  const uint16_t codeBefore = s.codeCounter;
  if (remark)
    skipComment();
  else
    compileKeyword(*keyword);
  finishStatement(codeBefore);
  return remark || keyword->replay == replayable ? Compiled::alike : Compiled::once;
}

// One statement and the line end after it; true when it is the same in both
// passes.
bool compileStatement() {
  CompileState& s = state();
  const Compiled compiled = compilePlainStatement();
  if (compiled == Compiled::notPlain) {
    ++s.readerCounts.general;
    readStatementWord();
    dispatchStatement(s.currentWord.empty() ? nullptr : lookUpKeyword(s.currentWord, WordAt::copy).row);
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

// In the emitting pass, a run the sizing pass noted: its constants recorded
// and placed, its text skipped, its code written again.
void replayRun(const StatementReplay::Run& run) {
  CompileState& s = state();
  for (const StatementReplay::Constant& constant : s.replay.constantsOf(run)) {
    s.statementStart = constant.statementStart;
    s.currentWord = constant.name;
    addSymbol(SymbolKind::Constant, s.dataPointer);
    emitData(constant.bytes);
  }
  s.source->skipRead(run.sourceBytes);
  const std::span<const uint8_t> code = s.replay.codeOf(run);
  emit(code);
  s.currentChar = run.lastChar;
  s.readerCounts.replayed += run.statements;
  s.readerCounts.bytesReplayed += code.size();
}

// The values the sizing pass's code could not hold, now that its tables are
// whole. A name still missing is an error of the emitting pass, which then
// compiles every statement so as to meet it where it stands.
void resolveFixups() {
  CompileState& s = state();
  using Use = StatementReplay::Fixup::Use;
  for (const StatementReplay::Fixup& fixup : s.replay.fixups()) {
    const SymbolEntry* entry = findSymbol(fixup.kind, s.replay.nameOf(fixup));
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
    warnIfProgramRunsOn();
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
  while (!sourceEnded()) {
    if (!s.quick()) {
      compileStatement();
    } else if (s.emitting()) {
      if (const StatementReplay::Run* run = s.replay.next())
        replayRun(*run);
      else
        compileStatement();
    } else {
      const SourceFile* const file = s.source;
      const uint64_t from = file->offset(), codeFrom = s.output->bytesWritten();
      const size_t simpleStatements = compileSimpleLines();
      const bool alike = simpleStatements != 0 || compileStatement();
      // An include has changed the source: the statement is not replayed.
      s.replay.note(alike && s.source == file, std::max<size_t>(simpleStatements, 1), s.source->offset() - from,
                    codeFrom, s.output->bytesWritten(), s.currentChar);
    }
  }
}

}  // namespace kc
