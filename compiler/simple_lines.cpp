#include "compiler/simple_lines.h"

#include <array>
#include <span>
#include <string_view>

#include "compiler/byte_scan.h"
#include "compiler/code_sink.h"
#include "compiler/compile_state.h"
#include "compiler/current_source.h"
#include "compiler/emit.h"
#include "compiler/keywords.h"
#include "compiler/params.h"
#include "compiler/program_end.h"
#include "compiler/source_file.h"

namespace kc {

namespace {

// The most code one line read by compileSimpleLines may make.
constexpr size_t mostSimpleLineCode = 64;

// A line read: where the next one starts, the count of code bytes it made
// and of its statements; no next when the line is of another form.
struct SimpleLine {
  const char* next;
  size_t codeSize;
  size_t statements;
};
constexpr SimpleLine otherLine{nullptr, 0, 0};

// NIC and the flag words of a line within the 64 bytes from line, its CR at
// lineEnd: every run of other bytes than blanks before it a one-byte keyword.
// A word of other stops ("=", "#", "*", a UTF-8 lead byte) is none, so the
// line goes to the general reader as it would by their word ends. The first
// word's code is in code[0] already.
size_t readKeywordLine(const char* line, const char* lineEnd, uint64_t blanks, uint8_t* code) {
  const uint64_t words = ~blanks & bitsBelow(static_cast<unsigned>(lineEnd - line));
  uint64_t starts = words & ~(words << 1);
  size_t count = 1;
  for (starts &= starts - 1; starts != 0; starts &= starts - 1) {
    const auto start = static_cast<unsigned>(__builtin_ctzll(starts));
    const auto length = static_cast<size_t>(__builtin_ctzll(~(words >> start)));
    code[count] = lookUpKeyword({line + start, length}, WordAt::bufferOneByte).code;
    if (code[count++] == 0) return 0;
  }
  return count;
}

// The line from line on when it is a remark, NIC and the flag words (any
// number, between blanks) or a "# " byte list of the usual form, and its CR
// and LF are buffered (textEnd is the CR after the buffered text): the forms
// the general reader reads to the same code whatever the pass. Its code
// goes to code (room for mostSimpleLineCode bytes). A remark and a byte list
// are told by their first byte; a line of keywords by masks of its 64
// bytes, within which it must end.
SimpleLine readSimpleLine(const char* line, const char* textEnd, uint8_t* code) {
  uint64_t blanks = 0;
  const char* start = line;
  if (isBlank(static_cast<uint8_t>(*line))) {
    blanks = bytesMask<' ', '\t'>(line);
    if (blanks == ~uint64_t{0}) return otherLine;
    start += __builtin_ctzll(~blanks);
  }
  const char* lineEnd;
  size_t codeSize = 0, statements = 1;
  if (*start == '*') {
    lineEnd = findCarriageReturn(start);
    // "*" right before the CR reads on past the line end.
    if (lineEnd - start < 2) return otherLine;
  } else if (start[0] == '#' && start[1] == ' ') {
    // The list ends at the line's CR, the first after it: a list cut by the
    // buffer's end is no concern, since the LF after that CR must be buffered.
    const ShortByteList list = scanShortByteList(start + 2, textEnd, {code, mostSimpleLineCode});
    if (list.count == 0 || *list.stop != '\r') return otherLine;
    lineEnd = list.stop;
    codeSize = list.count;
  } else {
    // Most other lines are told from a line of keywords by their first word.
    code[0] = lookUpKeyword({start, bytesBeforeBlank(start)}, WordAt::bufferOneByte).code;
    if (code[0] == 0) return otherLine;
    const uint64_t carriageReturns = bytesMask<'\r'>(line);
    if (carriageReturns == 0) return otherLine;
    lineEnd = line + __builtin_ctzll(carriageReturns);
    if (start == line) blanks = bytesMask<' ', '\t'>(line);
    codeSize = statements = readKeywordLine(line, lineEnd, blanks, code);
    if (codeSize == 0) return otherLine;
  }
  if (textEnd - lineEnd < 2 || lineEnd[1] != '\n') return otherLine;
  return {lineEnd + 2, codeSize, statements};
}

}  // namespace

// Their code is written a batch of lines at a time; a batch with code is
// noted as a whole.
size_t compileSimpleLines() {
  CompileState& s = state();
  if (endsWordHere(s.currentChar)) return 0;
  SourceFile& file = *s.source;
  const std::string_view text = file.buffered();
  const char* const textEnd = text.data() + text.size();
  std::array<uint8_t, 16 * mostSimpleLineCode> code;
  size_t codeSize = 0;
  const uint64_t codeBefore = s.output->bytesWritten();
  const char* at = text.data();
  size_t statements = 0;
  for (SimpleLine line; (line = readSimpleLine(at, textEnd, code.data() + codeSize)).next != nullptr;) {
    at = line.next;
    codeSize += line.codeSize;
    statements += line.statements;
    if (code.size() - codeSize < mostSimpleLineCode) {
      emit(std::span<const uint8_t>(code.data(), codeSize));
      codeSize = 0;
    }
  }
  emit(std::span<const uint8_t>(code.data(), codeSize));
  if (at == text.data()) return 0;
  if (s.output->bytesWritten() != codeBefore)
    noteSimpleLines(file.offset(), file.offset() + static_cast<uint64_t>(at - text.data()));
  file.skip(static_cast<size_t>(at - text.data()));
  s.currentChar = '\n';
  s.readerCounts.simpleLine += statements;
  return statements;
}

}  // namespace kc
