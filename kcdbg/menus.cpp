/*
 * Holds the menus and the status line as constant tables and has menusOf and statusDefsOf turn
 * them into the structures that tui works with. A row ties a text to a key code and a command.
 * Several keys stand in both a menu and the status line with the same command, so a change to one
 * has to be made in the other.
 */
#include "kcdbg/menus.h"

#include "kcdbg/commands.h"
#include "tui/app/menu_table.h"

namespace kcdbg {

namespace {

using namespace tui;

// The key's name is plain text beside its code; nothing here ties them together, so they have to
// be changed as a pair.
constexpr MenuItemRow fileMenu[] = {
    // clang-format off
    {"~E~kran programu", "Alt+F5",  kbAltF5,  cmUserScreen},
    {"~O~ programie...", "",        kbNoKey,  cmAbout},
    menuRule,
    {"~K~oniec",         "Alt+X",   kbAltX,   cmQuit},
    // clang-format on
};

// ProgramHost takes a typed Ctrl-C as a break and does not pass it on, so sending one to the
// program has a row of its own, without a key.
constexpr MenuItemRow runMenu[] = {
    // clang-format off
    {"~U~ruchom",                   "F9",      kbF9,     cmRun},
    {"~K~rok",                      "F7",      kbF7,     cmStepInto},
    {"~P~rzejdz",                   "F8",      kbF8,     cmStepOver},
    {"Do ~k~ursora",                "F4",      kbF4,     cmRunToCursor},
    {"~I~nstrukcja",                "Alt+F7",  kbAltF7,  cmStepInstruction},
    menuRule,
    {"~O~d nowa",                   "Ctrl+F2", kbCtrlF2, cmRestart},
    {"Wyslij ~C~trl-C do programu", "",        kbNoKey,  cmSendCtrlC},
    // clang-format on
};

constexpr MenuItemRow breakpointMenu[] = {
    // clang-format off
    {"~P~ulapka",                   "F2", kbF2,    cmToggleBreakpoint},
    {"Pulapka z ~w~arunkiem...",    "",   kbNoKey, cmConditionalBreakpoint},
    {"~Z~atrzymaj przy zmianie...", "",   kbNoKey, cmWatchVariable},
    menuRule,
    {"~U~sun wszystkie pulapki",    "",   kbNoKey, cmClearBreakpoints},
    // clang-format on
};

// Enter is only a label here and the row binds no key: LineList handles Enter itself and calls
// lineChosen.
constexpr MenuItemRow variablesMenu[] = {
    {"~Z~mien wartosc...", "Enter", kbNoKey, cmEditVariable},
};

// F5, F6 and Shift+F6 are bound in this table alone; the status line does not repeat them.
constexpr MenuItemRow windowMenu[] = {
    // clang-format off
    {"~Z~rodlo",      "",         kbNoKey,   cmShowSource},
    {"~R~ejestry",    "",         kbNoKey,   cmShowRegisters},
    {"Z~m~ienne",     "",         kbNoKey,   cmShowVariables},
    {"~K~od",         "",         kbNoKey,   cmShowCode},
    menuRule,
    {"~P~elny ekran", "F5",       kbF5,      cmZoom},
    {"~N~astepne",    "F6",       kbF6,      cmNext},
    {"P~o~przednie",  "Shift+F6", kbShiftF6, cmPrev},
    // clang-format on
};

// The rows refer to the arrays above, so a new menu has to be defined before it is listed here.
constexpr MenuRow menuBar[] = {
    // clang-format off
    {"~P~lik",     fileMenu},
    {"~U~ruchom",  runMenu},
    {"Pu~l~apki",  breakpointMenu},
    {"~Z~mienne",  variablesMenu},
    {"~O~kno",     windowMenu},
    // clang-format on
};

// The key labels, and the keys that work unlabelled: Esc opens the menu too.
constexpr StatusRow statusItems[] = {
    // clang-format off
    {"~F2~ Pulapka",   kbF2,   cmToggleBreakpoint},
    {"~F4~ Kursor",    kbF4,   cmRunToCursor},
    {"~F7~ Krok",      kbF7,   cmStepInto},
    {"~F8~ Przejdz",   kbF8,   cmStepOver},
    {"~F9~ Uruchom",   kbF9,   cmRun},
    {"~F10~ Menu",     kbF10,  cmMenu},
    {"~Alt-X~ Koniec", kbAltX, cmQuit},
    {"",               kbEsc,  cmMenu},
    // clang-format on
};

}  // namespace

// The tables stay private to this file; a caller gets a vector of its own.
std::vector<MenuItem> menuBarMenus() { return menusOf(menuBar); }

std::vector<StatusDef> statusLineDefs() { return statusDefsOf(statusItems); }

}  // namespace kcdbg
