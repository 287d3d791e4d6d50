/*
 * Keeps the menus and the status line as constant tables, which two functions turn into the
 * framework's own objects for IdeApp to build its bars from. A menu row holds the label, the key's
 * name as shown, the key code and the command. The shown name is plain text, so it has to be
 * changed together with the key code. Tildes enclose the highlighted letter of a label.
 */
#include "kcedit/menus.h"

#include "kcedit/commands.h"
#include "tui/app/menu_table.h"

namespace kcedit {

namespace {

using namespace tui;

// Rows with kbNoKey and an empty key name have no shortcut and are reached through the menu alone.
constexpr MenuItemRow fileMenu[] = {
    // clang-format off
    {"~N~owy",             "",    kbNoKey, cmNew},
    {"~O~tworz...",        "F3",  kbF3,    cmOpen},
    {"~Z~apisz",           "F2",  kbF2,    cmSave},
    {"Zapisz j~a~ko...",   "",    kbNoKey, cmSaveAs},
    {"Zapisz ~w~szystko",  "",    kbNoKey, cmSaveAll},
    menuRule,
    {"Z~m~ien katalog...", "",    kbNoKey, cmChangeDir},
    {"~D~OS",              "",    kbNoKey, cmDosShell},
    {"~K~oniec",           "F10", kbF10,   cmQuit},
    // clang-format on
};

// The undo row shows no key name although kbAltBack is bound to it. These commands, unlike cmNew
// or cmOpen, have no case in IdeApp::handleEvent.
constexpr MenuItemRow editMenu[] = {
    // clang-format off
    {"~C~ofnij", "",          kbAltBack,  cmUndo},
    menuRule,
    {"Wy~t~nij", "Shift+Del", kbShiftDel, cmCut},
    {"~K~opiuj", "Ctrl+Ins",  kbCtrlIns,  cmCopy},
    {"~W~staw",  "Shift+Ins", kbShiftIns, cmPaste},
    {"Czy~s~c",  "Ctrl+Del",  kbCtrlDel,  cmClear},
    // clang-format on
};

// The last label has no tildes, so no letter is highlighted in it; its key is Shift+F7.
constexpr MenuItemRow searchMenu[] = {
    // clang-format off
    {"~Z~najdz...", "F7",       kbF7,      cmFind},
    {"Z~a~mien...", "",         kbNoKey,   cmReplace},
    {"Jeszcze raz", "Shift-F7", kbShiftF7, cmSearchAgain},
    // clang-format on
};

// The command ends in IdeApp::runCompiler, which compiles the most recently opened name, not
// necessarily the window in front.
constexpr MenuItemRow programMenu[] = {
    {"~K~ompiluj", "F9", kbF9, cmCompile},
};

// Close all, the ASCII chart and the about box are carried out by IdeApp::handleEvent; the other
// commands here are not in its switch.
constexpr MenuItemRow windowMenu[] = {
    // clang-format off
    {"~P~odziel",           "",         kbNoKey,   cmTile},
    {"K~a~skada",           "",         kbNoKey,   cmCascade},
    {"Zamknij ~w~szystko",  "",         kbNoKey,   cmCloseAll},
    menuRule,
    {"~R~ozmiar/Przesun",   "Ctrl+F5",  kbCtrlF5,  cmResize},
    {"~P~elny ekran",       "F5",       kbF5,      cmZoom},
    {"~N~astepne",          "F6",       kbF6,      cmNext},
    {"~P~oprzednie",        "Shift+F6", kbShiftF6, cmPrev},
    {"~Z~amknij",           "Alt+F4",   kbAltF4,   cmClose},
    menuRule,
    {"Znaki AS~C~II",       "",         kbNoKey,   cmAsciiChart},
    {"~O~ programie...",    "",         kbNoKey,   cmAbout},
    // clang-format on
};

// The order of the rows is the order on the bar. Each row refers to a table above, so a new menu
// must be defined before this one.
constexpr MenuRow menuBar[] = {
    // clang-format off
    {"~P~lik",    fileMenu},
    {"~E~dycja",  editMenu},
    {"~S~zukaj",  searchMenu},
    {"P~r~ogram", programMenu},
    {"~O~kno",    windowMenu},
    // clang-format on
};

// "~Esc~ Menu"... and the hidden Ctrl+F5, which lets the keyboard move a window.
constexpr StatusRow statusItems[] = {
    // clang-format off
    {"~Esc~ Menu",       kbEsc,    cmMenu},
    {"~F2~ Zapisz",      kbF2,     cmSave},
    {"~F3~ Otworz",      kbF3,     cmOpen},
    {"~Alt-F4~ Zamknij", kbAltF4,  cmClose},
    {"~F9~ Kompiluj",    kbF9,     cmCompile},
    {"~F10~ Koniec",     kbF10,    cmQuit},
    {"",                 kbCtrlF5, cmResize},
    // clang-format on
};

}  // namespace

std::vector<MenuItem> menuBarMenus() { return menusOf(menuBar); }

// Several keys, F2, F3, F9 and F10 among them, are bound both here and in the menus, so a changed
// shortcut has to be changed in both tables.
std::vector<StatusDef> statusLineDefs() { return statusDefsOf(statusItems); }

}  // namespace kcedit
