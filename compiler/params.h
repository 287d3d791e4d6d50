// Operand readers: one operand runs to the next "," or the end of the line.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace kc {

enum class ParamMode { Raw, UpperCase, Number };

void readParam(ParamMode mode);  // fills paramText, or numberText and wordValue
bool readWordParam();            // numberText, wordValue; error 3 above 25 characters
bool readByteParam();            // byteValue from the first three characters
bool isRegisterName(const std::string& text);
uint16_t lookupDataAddress(const std::string& name);  // 0 when not found; also wordValue

// The number conversion: decimal or "$" hexadecimal with an optional sign,
// 32-bit range; nothing when the text is not a number.
std::optional<int32_t> convertNumber(const std::string& text);

}  // namespace kc
