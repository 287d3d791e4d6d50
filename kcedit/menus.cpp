#include "kcedit/menus.h"

#include <span>

#include "kcedit/commands.h"

namespace kcedit {

namespace {

using namespace tui;

// One row per item; a row without a caption is a rule.
struct ItemRow {
    const char* caption;
    const char* keyLabel;
    uint16_t key;
    uint16_t command;
};

constexpr ItemRow rule{"", "", kbNoKey, 0};

constexpr ItemRow fileMenu[] = {
    // clang-format off
    {"~N~owy",             "",    kbNoKey, cmNew},
    {"~O~tworz...",        "F3",  kbF3,    cmOpen},
    {"~Z~apisz",           "F2",  kbF2,    cmSave},
    {"Zapisz j~a~ko...",   "",    kbNoKey, cmSaveAs},
    {"Zapisz ~w~szystko",  "",    kbNoKey, cmSaveAll},
    rule,
    {"Z~m~ien katalog...", "",    kbNoKey, cmChangeDir},
    {"~D~OS",              "",    kbNoKey, cmDosShell},
    {"~K~oniec",           "F10", kbF10,   cmQuit},
    // clang-format on
};

constexpr ItemRow editMenu[] = {
    // clang-format off
    {"~C~ofnij", "",          kbAltBack,  cmUndo},
    rule,
    {"Wy~t~nij", "Shift+Del", kbShiftDel, cmCut},
    {"~K~opiuj", "Ctrl+Ins",  kbCtrlIns,  cmCopy},
    {"~W~staw",  "Shift+Ins", kbShiftIns, cmPaste},
    {"Czy~s~c",  "Ctrl+Del",  kbCtrlDel,  cmClear},
    // clang-format on
};

constexpr ItemRow searchMenu[] = {
    // clang-format off
    {"~Z~najdz...", "F7",       kbF7,      cmFind},
    {"Z~a~mien...", "",         kbNoKey,   cmReplace},
    {"Jeszcze raz", "Shift-F7", kbShiftF7, cmSearchAgain},
    // clang-format on
};

constexpr ItemRow programMenu[] = {
    {"~K~ompiluj", "F9", kbF9, cmCompile},
};

constexpr ItemRow windowMenu[] = {
    // clang-format off
    {"~P~odziel",           "",         kbNoKey,   cmTile},
    {"K~a~skada",           "",         kbNoKey,   cmCascade},
    {"Zamknij ~w~szystko",  "",         kbNoKey,   cmCloseAll},
    rule,
    {"~R~ozmiar/Przesun",   "Ctrl+F5",  kbCtrlF5,  cmResize},
    {"~P~elny ekran",       "F5",       kbF5,      cmZoom},
    {"~N~astepne",          "F6",       kbF6,      cmNext},
    {"~P~oprzednie",        "Shift+F6", kbShiftF6, cmPrev},
    {"~Z~amknij",           "Alt+F4",   kbAltF4,   cmClose},
    rule,
    {"Znaki AS~C~II",       "",         kbNoKey,   cmAsciiChart},
    {"~O~ programie...",    "",         kbNoKey,   cmAbout},
    // clang-format on
};

struct MenuRow {
    const char* caption;
    std::span<const ItemRow> items;
};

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
constexpr struct {
    const char* text;
    uint16_t key;
    uint16_t command;
} statusItems[] = {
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

std::vector<MenuItem> itemsOf(std::span<const ItemRow> rows) {
    std::vector<MenuItem> items;
    for (const ItemRow& row : rows)
        items.push_back(*row.caption ? menuItem(row.caption, row.command, row.key, row.keyLabel) : menuSeparator());
    return items;
}

}  // namespace

std::vector<MenuItem> menuBarMenus() {
    std::vector<MenuItem> menus;
    for (const MenuRow& menu : menuBar) menus.push_back(subMenu(menu.caption, itemsOf(menu.items)));
    return menus;
}

std::vector<StatusDef> statusLineDefs() {
    StatusDef every{0, 0xFFFF, {}};
    for (const auto& item : statusItems) every.items.push_back({item.text, item.key, item.command});
    return {every};
}

}  // namespace kcedit
