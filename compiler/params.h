// Operand readers: one operand runs to the next "," or the end of the line.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kc {

enum class ParamMode { Raw, UpperCase, Number };

void readParam(ParamMode mode);  // fills paramText, or numberText and wordValue
bool readWordParam();            // numberText, wordValue; error 3 above 25 characters
bool readByteParam();            // byteValue from the first three characters
// Byte operands of the usual form, up to three decimal digits of at most 255
// ended by "," or the line end and all of it buffered, read on into bytes (at
// most its size) up to the first operand of another form; what readByteParam
// leaves is left for the last one read. Gives the count read; none with the
// general reader.
size_t readShortByteList(std::span<uint8_t> bytes);
// readShortByteList's reading alone, of text from at (a CR stands at end):
// the bytes read, where it stopped (a CR, or the first operand of another
// form) and the last operand read.
struct ShortByteList {
  size_t count;
  const char* stop;
  const char* lastOperand;
  size_t lastDigits;
};
ShortByteList scanShortByteList(const char* at, const char* end, std::span<uint8_t> bytes);
// A "*" after a blank: a remark the operand reader took as part of the
// operand, since an operand runs to the end of its line.
bool holdsRemark(std::string_view text);
void warnRemarkInValue(const std::string& text);  // the sizing pass's warning about such an operand
// The sizing pass's warning that the operand numberText holds, read where
// only a number counts, is none and counts as 0 (none for a remark, warned of
// as it was read).
void warnNotANumber();
// The sizing pass's warning about a statement its operands leave without code.
void warnNoCodeForOperands();
bool isRegisterName(const std::string& text);  // the loose two-letter test
// isRegisterName for an operand the caller then takes as a register; the
// sizing pass warns when it is no register's name ("AXE", "SL").
bool takenAsRegister(const std::string& text);
uint16_t requireWordNumber(const std::string& text);  // error 3 quoting the text when it is no number
uint16_t lookupDataAddress(const std::string& name);  // 0 when not found; also wordValue

}  // namespace kc
