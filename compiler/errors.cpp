/*
 * Builds the line a failed compilation prints and ends the compilation with it. A code is looked
 * up in one table of message parts, the word or number it quotes is taken from the compile state,
 * and the finished line travels in a CompileStop with the exit code and the source position.
 * Raised errors and the driver's own lines both leave through deliverStop, which throws, or in a
 * build without unwinding calls the registered handler and ends the process.
 */
#include "compiler/errors.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "compiler/compile_state.h"

namespace kc {

namespace {

// What an error message quotes between its two fixed parts.
enum class Subject { None, Word, Number };

struct ErrorText {
  uint8_t code;
  const char* before;
  Subject subject;
  const char* after;
};

// Rows are found by code, not by position, so their order is free. The size must match the list: a
// row left without an initializer would have code 0 and null text pointers.
constexpr std::array<ErrorText, 25> errorTexts = {{
    // clang-format off
    {errUnknownCommand,     "Nieznana komenda \"",            Subject::Word,   "\""},
    {errNotByte,            "",                               Subject::Number, " nie jest liczba 0-255"},
    {errNotWord,            "",                               Subject::Number, " nie jest liczba 0-65535"},
    {errBadParameter,       "Zly parametr w poleceniu ",      Subject::Word,   ""},
    {errMissingParameter,   "Brak parametru w poleceniu ",    Subject::Word,   ""},
    {errNoLabel,            "Nie ma etykiety ",               Subject::Word,   ""},
    {errNoVariable,         "Nie ma zmiennej ",               Subject::Word,   ""},
    {errBadVariableType,    "Bledny typ zmiennej ",           Subject::Word,   ""},
    {errLabelExists,        "Etykieta ",                      Subject::Word,   " juz istnieje"},
    {errVariableExists,     "Zmienna ",                       Subject::Word,   " juz istnieje"},
    {errConstantExists,     "Stala ",                         Subject::Word,   " juz istnieje"},
    {errProcedureExists,    "Procedura ",                     Subject::Word,   " juz istnieje"},
    {errNoProcedure,        "Nie ma procedury ",              Subject::Word,   ""},
    {errNoFile,             "Brak pliku ",                    Subject::Word,   ""},
    {errConfigFile,         "Blad w pliku konfiguracyjnym KC.CFG", Subject::None, ""},
    {errTooManyLabels,      "Za duzo etykiet (najwyzej 255)", Subject::None,   ""},
    {errTooManyVariables,   "Za duzo zmiennych (najwyzej 255)", Subject::None, ""},
    {errTooManyConstants,   "Za duzo stalych (najwyzej 255)", Subject::None,   ""},
    {errTooManyProcedures,  "Za duzo procedur (najwyzej 255)", Subject::None,  ""},
    {errProcedureNotClosed, "Brak KONIEC procedury ",         Subject::Word,   ""},
    {errProgramTooLarge,    "Program za duzy: kod i dane nie mieszcza sie w 64 KB", Subject::None, ""},
    {errReadFailed,         "Nie moge odczytac pliku ",       Subject::Word,   ""},
    {errIncludeCycle,       "Plik wstawiany w petli: ",       Subject::Word,   ""},
    {errOutputIsSource,     "Plik wynikowy jest plikiem zrodlowym: ", Subject::Word, ""},
    {errOutOfMemory,        "Brak pamieci",                   Subject::None,   ""},
    // clang-format on
}};

#ifdef KOLCAN_NO_UNWIND
StopHandler stopHandler = nullptr;

// The handler has to finish its output itself, since _Exit runs no destructors and no atexit
// functions. The process ends here also when no handler is set, which keeps the noreturn promise.
[[noreturn]] void deliverStop(CompileStop&& stop) {
  if (stopHandler) stopHandler(stop);
  std::_Exit(stop.exitCode);
}
#else
[[noreturn]] void deliverStop(CompileStop&& stop) { throw std::move(stop); }
#endif

}  // namespace

#ifdef KOLCAN_NO_UNWIND
void setStopHandler(StopHandler handler) { stopHandler = handler; }
void failForMemory() { std::abort(); }
#else
void failForMemory() { throw std::bad_alloc(); }
#endif

// Quotes the state as it is at the call, so currentWord or numberText must still hold the
// offending text. With numberText "300", errNotByte gives "Blad: 300 nie jest liczba 0-255".
std::string errorLine(uint8_t code) {
  for (const ErrorText& text : errorTexts) {
    if (text.code != code) continue;
    std::string subject;
    if (text.subject == Subject::Word) subject = state().currentWord;
    if (text.subject == Subject::Number) subject = state().numberText;
    return std::string(errorPrefix).append(text.before).append(subject).append(text.after);
  }
  // A code without a row gives the bare prefix.
  return errorPrefix;
}

void raiseError(uint8_t code) { raiseErrorAt(code, statementPoint()); }

// messageStart is the prefix's length, 6, so the line from that index on is the message alone.
CompileStop errorStop(uint8_t code, SourcePoint where) {
  return CompileStop{code, errorLine(code), std::strlen(errorPrefix), std::move(where)};
}

void raiseErrorAt(uint8_t code, SourcePoint where) { deliverStop(errorStop(code, std::move(where))); }

// The line comes without the prefix, so messageStart is 0 and the whole line is the message.
void stopCompilation(int exitCode, std::string line, SourcePoint where) {
  if (where.file.empty()) where.file = state().outputPath;
  deliverStop(CompileStop{exitCode, std::move(line), 0, std::move(where)});
}

}  // namespace kc
