/*
 * Copies table rows in their order into owning vectors, exactly two levels deep: a bar of menus,
 * each holding plain items and separators.
 */
#include "tui/app/menu_table.h"

namespace tui {

namespace {

std::vector<MenuItem> itemsOf(std::span<const MenuItemRow> rows) {
    std::vector<MenuItem> items;
    // The test reads the caption's first character, so a row must point at a string, even an empty
    // one, never at null.
    for (const MenuItemRow& row : rows)
        items.push_back(*row.caption ? menuItem(row.caption, row.command, row.key, row.keyLabel) : menuSeparator());
    return items;
}

}  // namespace

std::vector<MenuItem> menusOf(std::span<const MenuRow> menus) {
    std::vector<MenuItem> bar;
    for (const MenuRow& menu : menus) bar.push_back(subMenu(menu.caption, itemsOf(menu.items)));
    return bar;
}

std::vector<StatusDef> statusDefsOf(std::span<const StatusRow> items) {
    StatusDef every{0, 0xFFFF, {}};
    for (const StatusRow& item : items) every.items.push_back({item.text, item.key, item.command});
    return {every};
}

}  // namespace tui
