// Menus and status lines written as tables, one row per item, as the
// programs keep them; turned here into the items the bar and line take.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "tui/app/menu_bar.h"
#include "tui/app/status_line.h"

namespace tui {

// A row without a caption is a rule.
struct MenuItemRow {
    const char* caption;
    const char* keyLabel;
    uint16_t key;
    uint16_t command;
};
inline constexpr MenuItemRow menuRule{"", "", kbNoKey, 0};

struct MenuRow {
    const char* caption;
    std::span<const MenuItemRow> items;
};

// A row without text is a key that works unlabelled.
struct StatusRow {
    const char* text;
    uint16_t key;
    uint16_t command;
};

std::vector<MenuItem> menusOf(std::span<const MenuRow> menus);
// One definition for every help context.
std::vector<StatusDef> statusDefsOf(std::span<const StatusRow> items);

}  // namespace tui
