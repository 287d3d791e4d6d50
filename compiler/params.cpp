#include "compiler/params.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "common/mazowia.h"
#include "common/numbers.h"
#include "compiler/byte_scan.h"
#include "compiler/codegen/registers.h"
#include "compiler/compile_state.h"
#include "compiler/current_source.h"
#include "compiler/diagnostics.h"
#include "compiler/errors.h"
#include "compiler/symbols.h"
#include "compiler/text_limits.h"

namespace kc {

namespace {

constexpr size_t longestNumberOperand = 25;  // the longest name a table holds
constexpr size_t byteDigitsRead = 3;

// One operand: the text up to the next "," (consumed, not kept) or the end
// of the line (not consumed). currentChar doubles as the delimiter: the
// loop stops once the character read last is ",", so it starts from 0 (the
// comma before this operand must not stop it), and the comma stays in
// currentChar for the caller to see.
void readOperand(std::string& target, bool upperCase) {
  static constexpr StopSet operandStops = stopsAt(",");
  CompileState& s = state();
  SourceFile& file = *s.source;
  const auto& table = upperCase ? common::mazowia::upCaseTable : sameCharacters;
  target.clear();
  uint8_t last = 0;
  for (;;) {
    const std::string_view run = file.takeRun(operandStops);
    if (!run.empty()) {
      appendCapped(target, run, table);
      last = static_cast<uint8_t>(run.back());
    }
    if (file.atLineEnd()) break;
    last = file.next();
    if (last == ',') break;
    appendCapped(target, table[last]);
  }
  s.currentChar = last;
}

// readWordParam's work, giving the conversion of the whole operand. A remark
// after a number makes the operand no number, which the sizing pass warns of
// (before the error of a long one).
std::optional<int32_t> readWordOperand() {
  CompileState& s = state();
  s.byteValue = 0;
  s.wordValue = 0;
  readOperand(s.numberText, true);
  if (s.numberText.size() > longestNumberOperand) {
    if (holdsRemark(s.numberText)) warnRemarkInValue(s.numberText);
    raiseError(errNotWord);
  }
  if (s.numberText.empty()) s.numberText.push_back('0');
  const std::optional<int32_t> value = common::convertNumber(s.numberText);
  if (!value && holdsRemark(s.numberText)) warnRemarkInValue(s.numberText);
  s.wordValue = value ? static_cast<uint16_t>(*value) : 0;
  return value;
}

// The sizing pass warns when the three characters left out a digit that
// counts: " 100" is read as 10 and "1000" as 100, while "10" is whole.
void warnDigitsDropped(uint8_t byteRead) {
  if (!state().sizing()) return;
  warn(Warning::ByteOperandCut, statementPoint(),
       "\"" + state().numberText + "\" czytana jako " + std::to_string(byteRead));
}

bool isDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// The value of an operand of one to three digits from at, all at once: the
// digits less "0" (a borrow from the byte after them goes up, away from
// them), moved so that the last is the third byte, then weighed.
unsigned shortOperandValue(const char* at, unsigned digits) {
  uint32_t bytes;
  std::memcpy(&bytes, at, sizeof bytes);
  const uint32_t aligned = ((bytes - 0x30303030u) << (8 * (3 - digits))) & 0xFFFFFFu;
  return (aligned & 0xFF) * 100 + (aligned >> 8 & 0xFF) * 10 + (aligned >> 16);
}

// scanShortByteList of a line that holds nothing else, within 64 bytes of
// at and before end: tested and read by masks of its digits and commas, with
// no branch for each digit. Nothing for any other text, which the operand by
// operand reading takes.
std::optional<ShortByteList> scanWholeShortByteList(const char* at, const char* end, std::span<uint8_t> bytes) {
  const uint64_t carriageReturns = bytesMask<'\r'>(at);
  if (carriageReturns == 0) return std::nullopt;
  const auto length = static_cast<unsigned>(__builtin_ctzll(carriageReturns));
  const uint64_t text = bitsBelow(length);
  const uint64_t digits = digitsMask(at) & text, commas = bytesMask<','>(at) & text;
  uint64_t operandStarts = digits & ~(digits << 1);
  // Operands of one to three digits, each comma between two of them.
  const bool usual = text != 0 && at + length < end && (digits | commas) == text && (commas & 1) == 0 &&
                     (commas >> (length - 1)) == 0 && (commas & commas << 1) == 0 &&
                     (digits & digits >> 1 & digits >> 2 & digits >> 3) == 0;
  if (!usual) return std::nullopt;
  ShortByteList list{0, at + length, at, 0};
  unsigned largest = 0;
  for (; operandStarts != 0; operandStarts &= operandStarts - 1) {
    if (list.count == bytes.size()) return std::nullopt;
    const auto start = static_cast<unsigned>(__builtin_ctzll(operandStarts));
    const auto digitCount = static_cast<unsigned>(__builtin_ctzll(~(digits >> start)));
    const unsigned value = shortOperandValue(at + start, digitCount);
    largest = std::max(largest, value);
    bytes[list.count++] = static_cast<uint8_t>(value);
    list.lastOperand = at + start;
    list.lastDigits = digitCount;
  }
  if (largest > 255) return std::nullopt;
  return list;
}

}  // namespace

ShortByteList scanShortByteList(const char* at, const char* end, std::span<uint8_t> bytes) {
  if (const std::optional<ShortByteList> whole = scanWholeShortByteList(at, end, bytes)) return *whole;
  ShortByteList list{0, at, at, 0};
  while (list.count < bytes.size()) {
    const char* digit = at;
    unsigned value = 0;
    // No end test: the CR after the buffered text stops the digits.
    for (size_t i = 0; i <= byteDigitsRead && isDigit(*digit); ++i, ++digit)
      value = value * 10 + static_cast<unsigned>(*digit - '0');
    const size_t digits = static_cast<size_t>(digit - at);
    if (digits == 0 || digits > byteDigitsRead || digit == end || value > 255) break;
    if (*digit != ',' && *digit != '\r') break;
    bytes[list.count++] = static_cast<uint8_t>(value);
    list.lastOperand = at;
    list.lastDigits = digits;
    if (*digit == '\r') {
      at = digit;
      break;
    }
    at = digit + 1;
  }
  list.stop = at;
  return list;
}

namespace {

// readShortByteList's reading, for a list or one operand; nothing for the
// general reader, which reads every operand by readByteParam's own way.
ShortByteList takeShortByteList(std::span<uint8_t> bytes) {
  CompileState& s = state();
  if (!s.quick()) return {0, nullptr, nullptr, 0};
  SourceFile& file = *s.source;
  const std::string_view text = file.buffered();
  const ShortByteList list = scanShortByteList(text.data(), text.data() + text.size(), bytes);
  if (list.count == 0) return list;
  s.numberText.assign(list.lastOperand, list.lastDigits);
  s.wordValue = s.byteValue = bytes[list.count - 1];
  s.currentChar = 0;
  file.skip(static_cast<size_t>(list.stop - text.data()));
  return list;
}

}  // namespace

size_t readShortByteList(std::span<uint8_t> bytes) {
  const ShortByteList list = takeShortByteList(bytes);
  if (list.count != 0 && *list.stop == '\r') ++state().readerCounts.byteList;
  return list.count;
}

void readParam(ParamMode mode) {
  CompileState& s = state();
  if (mode != ParamMode::Number) {
    readOperand(s.paramText, mode == ParamMode::UpperCase);
    return;
  }
  readOperand(s.numberText, true);
  s.wordValue = requireWordNumber(s.numberText);
  s.currentChar = 0;
}

bool readWordParam() { return readWordOperand().has_value(); }

bool readByteParam() {
  CompileState& s = state();
  // The usual form straight from the buffer; anything else, a plain operand
  // above 255 too, the general way (which refuses that one alike).
  uint8_t byte;
  if (takeShortByteList({&byte, 1}).count != 0) return true;
  const std::optional<int32_t> whole = readWordOperand();
  s.currentChar = 0;
  const bool cut = s.numberText.size() > byteDigitsRead;
  const std::optional<int32_t> value =
      cut ? common::convertNumber(std::string_view(s.numberText).substr(0, byteDigitsRead)) : whole;
  s.byteValue = value ? static_cast<uint8_t>(*value) : 0;
  const bool isByte = value && *value <= 255;
  if (isByte && cut && whole && *whole != s.byteValue) warnDigitsDropped(s.byteValue);
  return isByte;
}

uint16_t requireWordNumber(const std::string& text) {
  const std::optional<int32_t> number = common::convertNumber(text);
  if (!number) {
    state().numberText = text;
    raiseError(errNotWord);
  }
  return static_cast<uint16_t>(*number);
}

bool holdsRemark(std::string_view text) {
  for (size_t at = text.find('*'); at != std::string_view::npos; at = text.find('*', at + 1))
    if (at != 0 && isBlank(static_cast<uint8_t>(text[at - 1]))) return true;
  return false;
}

void warnRemarkInValue(const std::string& text) { warn(Warning::RemarkInValue, statementPoint(), "\"" + text + "\""); }

void warnNotANumber() {
  const std::string& text = state().numberText;
  if (!common::convertNumber(text) && !holdsRemark(text))
    warn(Warning::NotANumber, statementPoint(), "\"" + text + "\"");
}

void warnNoCodeForOperands() { warn(Warning::NoCodeForOperands, statementPoint()); }

bool takenAsRegister(const std::string& text) {
  if (!isRegisterName(text)) return false;
  if (state().sizing() && !findRegister(text)) warn(Warning::NotARegister, statementPoint(), "\"" + text + "\"");
  return true;
}

bool isRegisterName(const std::string& text) {
  // Loose on purpose: any first letter and any second letter of the register
  // names, so SX and AI select a register form that then writes nothing.
  return text.size() >= 2 && registerFirstLetters.contains(text[0]) && registerSecondLetters.contains(text[1]);
}

uint16_t lookupDataAddress(const std::string& name) {
  CompileState& s = state();
  // Side by side: the lower entry number wins, a constant at equal numbers.
  size_t variable = findSymbolNumber(SymbolKind::Variable, name);
  size_t constant = findSymbolNumber(SymbolKind::Constant, name);
  s.wordValue = 0;
  if (constant != 0 && (variable == 0 || constant <= variable))
    s.wordValue = s.constantTable[constant - 1].address;
  else if (variable != 0)
    s.wordValue = s.variableTable[variable - 1].address;
  return s.wordValue;
}

}  // namespace kc
