#include "compiler/simple_lines.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "compiler/byte_scan.h"
#include "compiler/compile_state.h"
#include "compiler/emit.h"
#include "compiler/keywords.h"
#include "compiler/params.h"
#include "compiler/source_file.h"

namespace kc {

namespace {

// The most code one line read by compileSimpleLines may make.
constexpr size_t mostSimpleLineCode = 64;

// The code of the line, into code (room for mostSimpleLineCode bytes), when
// the line is a remark, NIC and the flag words (any number, between blanks)
// or a "# " byte list of the usual form: the forms the general reader reads
// to the same code whatever the pass. Gives the count, or nothing.
std::optional<size_t> readSimpleLine(std::string_view line, uint8_t* code) {
  const char* at = skipBlanks(line.data());
  const char* const end = line.data() + line.size();  // the CR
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
    const uint8_t byte = at != wordStart ? oneByteKeywordCode({wordStart, static_cast<size_t>(at - wordStart)}) : 0;
    if (byte == 0 || count == mostSimpleLineCode) return std::nullopt;
    code[count++] = byte;
    at = skipBlanks(at);
  }
  return count;
}

// Whether the text, by its first byte after blanks, may start a line of
// those forms: a quick no for every other line, before its end is sought.
bool mayBeSimpleLine(std::string_view buffered) {
  const char* const at = skipBlanks(buffered.data());
  return *at == '*' || *at == '#' || mayBeOneByteKeyword(static_cast<uint8_t>(*at));
}

}  // namespace

// Their code is written a batch of lines at a time.
bool compileSimpleLines() {
  CompileState& s = state();
  if (s.currentChar == '#' || s.currentChar == '*' || s.currentChar == '=') return false;
  SourceFile& file = *s.source;
  std::array<uint8_t, 16 * mostSimpleLineCode> code;
  size_t codeSize = 0;
  bool read = false;
  for (std::string_view line; mayBeSimpleLine(file.buffered()) && !(line = file.bufferedLine()).empty();) {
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

}  // namespace kc
