// The debugger's own texts, as the user sees them.
#pragma once
#include <string_view>

namespace kcdbg::texts {

// The texts are Polish spelt without accented letters, so a character is one byte.
inline constexpr std::string_view about = "Debugger jezyka Kolcan\r\nwersja 0.2";

inline constexpr std::string_view registersTitle = "Rejestry";
inline constexpr std::string_view variablesTitle = "Zmienne";
inline constexpr std::string_view codeTitle = "Kod";

// What the last stop was, under the registers.
inline constexpr std::string_view stopAtStart = "Start";
inline constexpr std::string_view stopStep = "Krok";
inline constexpr std::string_view stopBreakpoint = "Pulapka";
inline constexpr std::string_view stopData = "Zmiana zmiennej";
// Shown in place of stopStep or stopWaiting when the user broke the command.
inline constexpr std::string_view stopBroken = "Przerwano";
inline constexpr std::string_view stopWaiting = "Czeka na klawisz";
// stopSummary gives the exit code for %s as a string, not as a number.
inline constexpr std::string_view stopEnded = "Koniec, kod %s";
inline constexpr std::string_view stopFault = "Blad programu";
inline constexpr std::string_view stopNotCompiled = "Blad kompilacji";

inline constexpr std::string_view ended =
    "Program zakonczyl dzialanie, kod wyjscia %s.\r\nCtrl+F2 uruchamia go od nowa.";
inline constexpr std::string_view fault = "Program zatrzymany: %s";
inline constexpr std::string_view dataChanged = "Zmiana zmiennej: %s";
inline constexpr std::string_view notCompiled = "Program nie skompilowal sie i nie moze dzialac.";
inline constexpr std::string_view noVariable = "Program nie ma zmiennych.";
inline constexpr std::string_view noSourceHere = "Ustaw kursor w oknie zrodla.";

inline constexpr std::string_view valueTitle = "Zmien wartosc";
// The tildes enclose the label's hot letter, here W; they are not shown.
inline constexpr std::string_view valueLabel = "~W~artosc %s";
// Two places to fill, in this order: the refused input, then the highest number allowed. The $
// form is the one parseValue reads as hexadecimal.
inline constexpr std::string_view badValue = "Zla wartosc: %s\r\nPodaj liczbe (dziesietnie lub $szesnastkowo) do %s.";
inline constexpr std::string_view textValueLabel = "~T~ekst %s";

inline constexpr std::string_view breakpointTitle = "Pulapka w wierszu %s";
// The same form as Breakpoint::condition, which goes to the engine as typed.
inline constexpr std::string_view conditionLabel = "~W~arunek (NAZWA op liczba)";
inline constexpr std::string_view hitCountLabel = "~L~icznik trafien";
inline constexpr std::string_view badHitCount = "Zly licznik trafien: %s";

inline constexpr std::string_view watchTitle = "Zatrzymaj przy zmianie";
inline constexpr std::string_view watchLabel = "~Z~mienna";

// The stepping engine's reasons, in the debugger's words: the engine's
// text up to the name or number, then ours.
struct EngineText {
  // engine is the start of the engine's message, shown what replaces it; the name or number after
  // it stays. Both end in a blank so that the rest follows on directly.
  std::string_view engine, shown;
};
// "no variable " also begins "no variable or register ", so the longer text must stay ahead of it
// for a search that takes the first match.
inline constexpr EngineText engineTexts[] = {
    {"no code on line ", "Brak kodu w wierszu "},
    {"a condition is NAME op number: ", "Warunek to NAZWA op liczba: "},
    {"no variable or register ", "Nie ma zmiennej ani rejestru "},
    {"no variable ", "Nie ma zmiennej "},
};
// This one comes after the name, not before it, so it is an ending and stands apart from the
// table. The shown form starts with a colon in place of the blank: "X is no byte or word variable"
// becomes "X: to nie bajt ani slowo".
inline constexpr std::string_view notByteOrWord = " is no byte or word variable";
inline constexpr std::string_view notByteOrWordShown = ": to nie bajt ani slowo";

}  // namespace kcdbg::texts
