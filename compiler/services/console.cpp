// PISZ, PISZL and PISZ8: text and numbers printed through DOS.
#include <array>
#include <string>

#include "common/mazowia.h"
#include "compiler/codegen/registers.h"
#include "compiler/compile_state.h"
#include "compiler/current_source.h"
#include "compiler/diagnostics.h"
#include "compiler/emit.h"
#include "compiler/errors.h"
#include "compiler/handlers.h"
#include "compiler/params.h"
#include "compiler/services/dos_call.h"
#include "compiler/text_limits.h"

namespace kc {

namespace {

constexpr const Register& AL = registerNamed("AL");

// What a statement adds to a literal: DOS function 09h prints up to "$",
// function 40h writes a counted block and needs no terminator.
struct LiteralEnds {
  std::string screen;
  std::string file;
};

const LiteralEnds piszEnds = {"$", ""};
const LiteralEnds piszlEnds = {"\r\n$", "\r\n"};

// Bytes a file-form name writes: the whole text area of a string.
constexpr uint16_t nameWriteLength = 0xFF;

// Splits AL into hundreds (BL), tens (BH) and units (CL) by repeated
// subtraction and prints them as three digits through DOS function 02h.
// clang-format off
constexpr std::array<uint8_t, 55> printAlDigits = {
    0xB3, 0x00,              // mov bl,0
    0xB7, 0x00,              // mov bh,0
    0x3C, 0x64,              // cmp al,100
    0x72, 0x07,              // jb tens
    0x2C, 0x64,              // sub al,100
    0xFE, 0xC3,              // inc bl
    0xE9, 0xF5, 0xFF,        // jmp cmp al,100
    0x3C, 0x0A,              // tens: cmp al,10
    0x72, 0x07,              // jb units
    0x2C, 0x0A,              // sub al,10
    0xFE, 0xC7,              // inc bh
    0xE9, 0xF5, 0xFF,        // jmp cmp al,10
    0x8A, 0xC8,              // units: mov cl,al
    0x80, 0xC3, 0x30,        // add bl,'0'
    0x80, 0xC7, 0x30,        // add bh,'0'
    0x80, 0xC1, 0x30,        // add cl,'0'
    0xB4, 0x02,              // mov ah,02h
    0x8A, 0xD3,              // mov dl,bl
    0xCD, 0x21,              // int 21h
    0xB4, 0x02,              // mov ah,02h
    0x8A, 0xD7,              // mov dl,bh
    0xCD, 0x21,              // int 21h
    0xB4, 0x02,              // mov ah,02h
    0x8A, 0xD1,              // mov dl,cl
    0xCD, 0x21,              // int 21h
};
// clang-format on

// PISZ  ->  B4 02 B2 0D CD 21 B4 02 B2 0A CD 21
void emitLineEnd() { emit({0xB4, 0x02, 0xB2, 0x0D, 0xCD, 0x21, 0xB4, 0x02, 0xB2, 0x0A, 0xCD, 0x21}); }

// The sizing pass finds no name yet; the names declared so far are those
// the emitting pass will find here.
bool namedSoFar(const std::string& upperText) {
  const CompileState& s = state();
  return s.variablesCounted.names.contains(upperText) || s.constantsCounted.names.contains(upperText);
}

// The sizing pass's warning about a text that names a variable but for the
// blanks after it; true when it warned.
bool warnedNameWithBlank(const std::string& upperText) {
  const size_t end = upperText.find_last_not_of(" \t");
  if (end == std::string::npos || end + 1 == upperText.size() || !namedSoFar(upperText.substr(0, end + 1)))
    return false;
  warn(Warning::NameWithBlank, statementPoint(), "\"" + upperText + "\"");
  return true;
}

// The sizing pass's warnings about a literal the screen form prints: a name
// with a blank after it, or a "$" in it, where DOS stops printing.
void warnAboutScreenLiteral(const std::string& upperText, const std::string& literal, const std::string& terminator) {
  if (namedSoFar(upperText) || warnedNameWithBlank(upperText)) return;
  if (literal.find('$') < literal.size() - terminator.size())
    warn(terminator.size() > 1 ? Warning::DollarEndsLine : Warning::DollarEndsText, statementPoint());
}

// PISZ text | name  ->  8C C8 8E D8 BA lo hi B4 09 CD 21
void writeToScreen(const std::string& text, const std::string& terminator) {
  const std::string upperText = common::polishUpCase(text);
  uint16_t address = lookupDataAddress(upperText);
  if (address == 0) {
    const std::string literal = cutLiteral(text, terminator);
    if (state().sizing()) warnAboutScreenLiteral(upperText, literal, terminator);
    address = placeData(literal);
  }
  callDosOnData(dosPrintString, address);
}

// PISZ #handle,text | name  ->  BB lo hi B9 lo hi 8C C8 8E D8 BA lo hi B4 40 CD 21
void writeToFile(const std::string& text, const std::string& terminator) {
  size_t comma = text.find(',');
  if (comma == std::string::npos) raiseError(errBadParameter);
  // The handle between "#" and the first comma, quoted as written in an error.
  uint16_t handle = requireWordNumber(text.substr(1, comma - 1));
  const std::string body = text.substr(comma + 1);
  const std::string upperBody = common::polishUpCase(body);
  uint16_t length = nameWriteLength;
  uint16_t address = lookupDataAddress(upperBody);
  if (address == 0) {
    if (state().sizing() && !namedSoFar(upperBody)) warnedNameWithBlank(upperBody);
    const std::string literal = cutLiteral(body, terminator);
    length = static_cast<uint16_t>(literal.size());
    address = placeData(literal);
  }
  emit({0xBB});
  emitWord(handle);
  emit({0xB9});
  emitWord(length);
  callDosOnData(dosWriteHandle, address);
}

// The statement text is the whole rest of the line; "#" first makes it the file form.
void compileText(const LiteralEnds& ends) {
  const std::string text = readRestOfLine();
  if (!text.empty() && text[0] == '#')
    writeToFile(text, ends.file);
  else
    writeToScreen(text, ends.screen);
}

// PISZ8 REG  ->  8A C0+r (none for AL);   PISZ8 name  ->  A0 lo hi
void loadAlFromOperand() {
  readParam(ParamMode::UpperCase);
  const std::string operand = state().paramText;
  if (takenAsRegister(operand)) return emitRegisterMove(AL.name, operand);
  uint16_t address = lookupDataAddress(operand);
  if (state().emitting() && address == 0) raiseError(errBadParameter);
  emit(AL.loadMemory);
  emitWord(address);
}

}  // namespace

// PISZ [text | name | #handle,text | #handle,name]  ->  B4 02 B2 0D CD 21 B4 02 B2 0A CD 21 |
//   8C C8 8E D8 BA a a B4 09 CD 21 | BB h h B9 n n 8C C8 8E D8 BA a a B4 40 CD 21
void compilePisz() {
  if (atEndOfLine()) return emitLineEnd();
  compileText(piszEnds);
}

// PISZL [text | name | #handle,text | #handle,name]  ->  8C C8 8E D8 BA a a B4 09 CD 21 |
//   BB h h B9 n n 8C C8 8E D8 BA a a B4 40 CD 21, as PISZ with a text; CR LF ends its literals
void compilePiszl() { compileText(piszlEnds); }

// PISZ8 [REG | name]  ->  [8A C0+r | A0 lo hi] B3 00 B7 00 3C 64 ... CD 21: the load of AL,
//   then the 55 bytes of printAlDigits
void compilePisz8() {
  if (!atEndOfLine()) loadAlFromOperand();
  emit(printAlDigits);
}

}  // namespace kc
