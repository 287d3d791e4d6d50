// Operand readers: one operand runs to the next "," or the end of the line.
#pragma once
#include <cstdint>
#include <string>

namespace kc {

enum class ParamMode { Raw, UpperCase, Number };

void readParam(ParamMode mode);  // fills paramText, or numberText and wordValue
bool readWordParam();            // numberText, wordValue; error 3 above 25 characters
bool readByteParam();            // byteValue from the first three characters
bool isRegisterName(const std::string& text);  // the loose two-letter test
// isRegisterName for an operand the caller then takes as a register; the
// sizing pass warns when it is no register's name ("AXE", "SL").
bool takenAsRegister(const std::string& text);
uint16_t requireWordNumber(const std::string& text);  // error 3 quoting the text when it is no number
uint16_t lookupDataAddress(const std::string& name);  // 0 when not found; also wordValue

}  // namespace kc
