// The colour tables: each view's entries map into its owner's palette; the
// program's entries are the final attributes (background high, foreground low).
#pragma once
#include <array>
#include <cstdint>

namespace tui::palettes {

// Program: 1 desktop, 2-7 menus and status line, 8-15 blue window,
// 16-23 cyan window, 24-31 grey window, 32-65 dialog.
inline constexpr std::array<uint8_t, 65> program = {
    // clang-format off
    0x71,                                            // 1 desktop pattern
    0x70, 0x78, 0x74, 0x20, 0x28, 0x24,              // 2-7 menu: normal, disabled, hot, selected, sel. disabled, sel. hot
    0x17, 0x1F, 0x1A, 0x31, 0x31, 0x1E, 0x71, 0x1E,  // 8-15 blue window
    0x37, 0x3F, 0x3A, 0x13, 0x13, 0x30, 0x3E, 0x3E,  // 16-23 cyan window
    0x70, 0x7F, 0x7A, 0x31, 0x31, 0x70, 0x7F, 0x7E,  // 24-31 grey window
    // 32-65 dialog, in the order Dialog documents
    0x70, 0x7F, 0x7A, 0x31, 0x31, 0x70, 0x70, 0x7E,  // frame, frame active, icons, scroll x2, text x2, spare
    0x70, 0x70, 0x7F, 0x7E,                          // static text, label, label selected, label hot
    0x20, 0x2B, 0x2F, 0x78, 0x2E, 0x70,              // button: normal, default, selected, disabled, hot, shadow
    0x30, 0x3F, 0x3E,                                // cluster: normal, selected, hot
    0x1F, 0x2F, 0x1A,                                // input: normal, selection, arrows
    0x31, 0x21,                                      // history: arrow, sides
    0x31, 0x31,                                      // scroll bar: page, arrows
    0x30, 0x2F, 0x3E, 0x31, 0x30,                    // list: normal, focused, selected, divider; info pane
    0x38,                                            // cluster disabled
    // clang-format on
};

inline constexpr std::array<uint8_t, 8> blueWindow = {8, 9, 10, 11, 12, 13, 14, 15};
inline constexpr std::array<uint8_t, 8> cyanWindow = {16, 17, 18, 19, 20, 21, 22, 23};
inline constexpr std::array<uint8_t, 8> grayWindow = {24, 25, 26, 27, 28, 29, 30, 31};
inline constexpr std::array<uint8_t, 34> dialog = {
    32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48,
    49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65,
};

// Views on the program: menu bar, menu boxes and the status line share 2-7.
inline constexpr std::array<uint8_t, 6> menu = {2, 3, 4, 5, 6, 7};
inline constexpr std::array<uint8_t, 1> background = {1};

// Controls, mapping into a dialog (or a window for the scroll bar).
inline constexpr std::array<uint8_t, 1> staticText = {6};
inline constexpr std::array<uint8_t, 3> label = {10, 11, 12};
inline constexpr std::array<uint8_t, 6> button = {13, 14, 15, 16, 17, 18};
inline constexpr std::array<uint8_t, 4> cluster = {19, 20, 21, 34};
inline constexpr std::array<uint8_t, 3> inputLine = {22, 23, 24};
inline constexpr std::array<uint8_t, 2> history = {25, 26};
inline constexpr std::array<uint8_t, 2> scrollBar = {4, 5};
inline constexpr std::array<uint8_t, 4> listViewer = {29, 30, 31, 32};

}  // namespace tui::palettes
