// Events: what the terminal delivers and what views pass among themselves.
#pragma once
#include <cstdint>
#include <string>

#include "tui/terminal/geometry.h"
#include "tui/terminal/keys.h"

namespace tui {

enum EventKind : uint16_t {
    // clang-format off
    evNothing    = 0x0000,
    evMouseDown  = 0x0001,
    evMouseUp    = 0x0002,
    evMouseMove  = 0x0004,
    evMouseAuto  = 0x0008,
    evKeyDown    = 0x0010,
    evMouseWheel = 0x0020,
    evPaste      = 0x0040,  // bracketed paste: the text in Event::text
    evCommand    = 0x0100,
    evBroadcast  = 0x0200,
    evResize     = 0x0400,  // terminal only: new size in Event::mouse.where
    // clang-format on

    evMouse = evMouseDown | evMouseUp | evMouseMove | evMouseAuto | evMouseWheel,
    evKeyboard = evKeyDown | evPaste,
    evMessage = 0xFF00,
};

// Mouse buttons.
// clang-format off
inline constexpr uint8_t mbLeftButton   = 0x01;
inline constexpr uint8_t mbRightButton  = 0x02;
inline constexpr uint8_t mbMiddleButton = 0x04;
// clang-format on

struct MouseEvent {
    Point where;          // screen coordinates
    uint8_t buttons = 0;  // buttons held (for evMouseUp: the one released)
    bool doubleClick = false;
    int wheel = 0;  // -1 up, +1 down
    uint8_t shiftState = 0;
};

struct KeyEvent {
    uint16_t keyCode = kbNoKey;
    uint8_t shiftState = 0;
    uint8_t charCode() const { return keyCode & 0xFF; }
};

struct MessageEvent {
    uint16_t command = 0;
    void* infoPtr = nullptr;
    long infoLong = 0;
};

struct Event {
    uint16_t what = evNothing;
    MouseEvent mouse;
    KeyEvent key;
    MessageEvent message;
    std::string text;  // evPaste: 8-bit codes of the screen's set, lines ended by LF

    void clear() {
        what = evNothing;
        message.infoPtr = nullptr;
    }

    static Event keyDown(uint16_t code, uint8_t shift = 0) {
        Event e;
        e.what = evKeyDown;
        e.key = {code, shift};
        return e;
    }
    static Event command(uint16_t cmd, void* info = nullptr, long infoLong = 0) {
        Event e;
        e.what = evCommand;
        e.message = {cmd, info, infoLong};
        return e;
    }
    static Event mouseEvent(uint16_t kind, Point where, uint8_t buttons, bool dbl = false) {
        Event e;
        e.what = kind;
        e.mouse.where = where;
        e.mouse.buttons = buttons;
        e.mouse.doubleClick = dbl;
        return e;
    }
};

}  // namespace tui
