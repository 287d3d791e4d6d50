// Key codes (scan code high byte, character low byte), shift-state bits and
// the framework's standard command numbers.
#pragma once
#include <cstdint>

namespace tui {

// ---- key codes -------------------------------------------------------------
inline constexpr uint16_t kbNoKey = 0x0000;

// clang-format off
inline constexpr uint16_t kbEsc      = 0x011B;
inline constexpr uint16_t kbBack     = 0x0E08;
inline constexpr uint16_t kbTab      = 0x0F09;
inline constexpr uint16_t kbShiftTab = 0x0F00;
inline constexpr uint16_t kbEnter    = 0x1C0D;
inline constexpr uint16_t kbCtrlEnter = 0x1C0A;
inline constexpr uint16_t kbSpace    = 0x3920;
inline constexpr uint16_t kbCtrlBack = 0x0E7F;
// clang-format on

// The framework's own codes for keys the PC keyboard gave no distinct code.
// clang-format off
inline constexpr uint16_t kbCtrlIns  = 0x0400;
inline constexpr uint16_t kbShiftIns = 0x0500;
inline constexpr uint16_t kbCtrlDel  = 0x0600;
inline constexpr uint16_t kbShiftDel = 0x0700;
inline constexpr uint16_t kbAltBack  = 0x0800;
// clang-format on

// clang-format off
inline constexpr uint16_t kbHome  = 0x4700;
inline constexpr uint16_t kbUp    = 0x4800;
inline constexpr uint16_t kbPgUp  = 0x4900;
inline constexpr uint16_t kbLeft  = 0x4B00;
inline constexpr uint16_t kbRight = 0x4D00;
inline constexpr uint16_t kbEnd   = 0x4F00;
inline constexpr uint16_t kbDown  = 0x5000;
inline constexpr uint16_t kbPgDn  = 0x5100;
inline constexpr uint16_t kbIns   = 0x5200;
inline constexpr uint16_t kbDel   = 0x5300;
// clang-format on

// clang-format off
inline constexpr uint16_t kbCtrlLeft  = 0x7300;
inline constexpr uint16_t kbCtrlRight = 0x7400;
inline constexpr uint16_t kbCtrlEnd   = 0x7500;
inline constexpr uint16_t kbCtrlPgDn  = 0x7600;
inline constexpr uint16_t kbCtrlHome  = 0x7700;
inline constexpr uint16_t kbCtrlPgUp  = 0x8400;
inline constexpr uint16_t kbCtrlUp    = 0x8D00;
inline constexpr uint16_t kbCtrlDown  = 0x9100;
// clang-format on

// clang-format off
inline constexpr uint16_t kbF1  = 0x3B00, kbF2  = 0x3C00, kbF3  = 0x3D00, kbF4  = 0x3E00;
inline constexpr uint16_t kbF5  = 0x3F00, kbF6  = 0x4000, kbF7  = 0x4100, kbF8  = 0x4200;
inline constexpr uint16_t kbF9  = 0x4300, kbF10 = 0x4400, kbF11 = 0x8500, kbF12 = 0x8600;
// clang-format on

// clang-format off
inline constexpr uint16_t kbShiftF1  = 0x5400, kbShiftF2  = 0x5500, kbShiftF3  = 0x5600;
inline constexpr uint16_t kbShiftF4  = 0x5700, kbShiftF5  = 0x5800, kbShiftF6  = 0x5900;
inline constexpr uint16_t kbShiftF7  = 0x5A00, kbShiftF8  = 0x5B00, kbShiftF9  = 0x5C00;
inline constexpr uint16_t kbShiftF10 = 0x5D00, kbShiftF11 = 0x8700, kbShiftF12 = 0x8800;
// clang-format on

// clang-format off
inline constexpr uint16_t kbCtrlF1  = 0x5E00, kbCtrlF2  = 0x5F00, kbCtrlF3  = 0x6000;
inline constexpr uint16_t kbCtrlF4  = 0x6100, kbCtrlF5  = 0x6200, kbCtrlF6  = 0x6300;
inline constexpr uint16_t kbCtrlF7  = 0x6400, kbCtrlF8  = 0x6500, kbCtrlF9  = 0x6600;
inline constexpr uint16_t kbCtrlF10 = 0x6700, kbCtrlF11 = 0x8900, kbCtrlF12 = 0x8A00;
// clang-format on

// clang-format off
inline constexpr uint16_t kbAltF1  = 0x6800, kbAltF2  = 0x6900, kbAltF3  = 0x6A00;
inline constexpr uint16_t kbAltF4  = 0x6B00, kbAltF5  = 0x6C00, kbAltF6  = 0x6D00;
inline constexpr uint16_t kbAltF7  = 0x6E00, kbAltF8  = 0x6F00, kbAltF9  = 0x7000;
inline constexpr uint16_t kbAltF10 = 0x7100, kbAltF11 = 0x8B00, kbAltF12 = 0x8C00;
// clang-format on

// Alt+letter carries character 0.
inline constexpr uint16_t kbAltQ = 0x1000, kbAltW = 0x1100, kbAltE = 0x1200, kbAltR = 0x1300;
inline constexpr uint16_t kbAltT = 0x1400, kbAltY = 0x1500, kbAltU = 0x1600, kbAltI = 0x1700;
inline constexpr uint16_t kbAltO = 0x1800, kbAltP = 0x1900, kbAltA = 0x1E00, kbAltS = 0x1F00;
inline constexpr uint16_t kbAltD = 0x2000, kbAltF = 0x2100, kbAltG = 0x2200, kbAltH = 0x2300;
inline constexpr uint16_t kbAltJ = 0x2400, kbAltK = 0x2500, kbAltL = 0x2600, kbAltZ = 0x2C00;
inline constexpr uint16_t kbAltX = 0x2D00, kbAltC = 0x2E00, kbAltV = 0x2F00, kbAltB = 0x3000;
inline constexpr uint16_t kbAltN = 0x3100, kbAltM = 0x3200;
inline constexpr uint16_t kbAlt1 = 0x7800, kbAlt2 = 0x7900, kbAlt3 = 0x7A00, kbAlt4 = 0x7B00;
inline constexpr uint16_t kbAlt5 = 0x7C00, kbAlt6 = 0x7D00, kbAlt7 = 0x7E00, kbAlt8 = 0x7F00;
inline constexpr uint16_t kbAlt9 = 0x8000, kbAlt0 = 0x8100;
inline constexpr uint16_t kbAltMinus = 0x8200, kbAltEqual = 0x8300, kbAltSpace = 0x0200;

// Ctrl+letter: the letter's scan code with character 1..26.
inline constexpr uint16_t kbCtrlA = 0x1E01, kbCtrlB = 0x3002, kbCtrlC = 0x2E03, kbCtrlD = 0x2004;
inline constexpr uint16_t kbCtrlE = 0x1205, kbCtrlF = 0x2106, kbCtrlG = 0x2207, kbCtrlH = 0x2308;
inline constexpr uint16_t kbCtrlI = 0x1709, kbCtrlJ = 0x240A, kbCtrlK = 0x250B, kbCtrlL = 0x260C;
inline constexpr uint16_t kbCtrlM = 0x320D, kbCtrlN = 0x310E, kbCtrlO = 0x180F, kbCtrlP = 0x1910;
inline constexpr uint16_t kbCtrlQ = 0x1011, kbCtrlR = 0x1312, kbCtrlS = 0x1F13, kbCtrlT = 0x1414;
inline constexpr uint16_t kbCtrlU = 0x1615, kbCtrlV = 0x2F16, kbCtrlW = 0x1117, kbCtrlX = 0x2D18;
inline constexpr uint16_t kbCtrlY = 0x1519, kbCtrlZ = 0x2C1A;

// Scan code of an ASCII letter or digit (0 for other characters); the code of
// Alt+that key; the character of an Alt+letter/digit code (0 if none).
uint8_t scanCodeOf(char c);
uint16_t altCodeOf(char c);
char altCharOf(uint16_t keyCode);
// The key code of a typed 8-bit character (letters and digits with their scan code).
uint16_t charKeyCode(uint8_t ch);

// ---- shift state -------------------------------------------------------------
// clang-format off
inline constexpr uint8_t kbShift     = 0x03;
inline constexpr uint8_t kbCtrlShift = 0x04;
inline constexpr uint8_t kbAltShift  = 0x08;
// clang-format on

// ---- standard commands -------------------------------------------------------
// clang-format off
inline constexpr uint16_t cmValid   = 0;
inline constexpr uint16_t cmQuit    = 1;
inline constexpr uint16_t cmError   = 2;
inline constexpr uint16_t cmMenu    = 3;
inline constexpr uint16_t cmClose   = 4;
inline constexpr uint16_t cmZoom    = 5;
inline constexpr uint16_t cmResize  = 6;
inline constexpr uint16_t cmNext    = 7;
inline constexpr uint16_t cmPrev    = 8;
inline constexpr uint16_t cmHelp    = 9;
inline constexpr uint16_t cmOK      = 10;
inline constexpr uint16_t cmCancel  = 11;
inline constexpr uint16_t cmYes     = 12;
inline constexpr uint16_t cmNo      = 13;
inline constexpr uint16_t cmDefault = 14;
// clang-format on

// clang-format off
inline constexpr uint16_t cmCut     = 20;
inline constexpr uint16_t cmCopy    = 21;
inline constexpr uint16_t cmPaste   = 22;
inline constexpr uint16_t cmUndo    = 23;
inline constexpr uint16_t cmClear   = 24;
inline constexpr uint16_t cmTile    = 25;
inline constexpr uint16_t cmCascade = 26;
// clang-format on

// clang-format off
inline constexpr uint16_t cmNew       = 30;
inline constexpr uint16_t cmOpen      = 31;
inline constexpr uint16_t cmSave      = 32;
inline constexpr uint16_t cmSaveAs    = 33;
inline constexpr uint16_t cmSaveAll   = 34;
inline constexpr uint16_t cmChangeDir = 35;
inline constexpr uint16_t cmDosShell  = 36;
inline constexpr uint16_t cmCloseAll  = 37;
// clang-format on

// clang-format off
inline constexpr uint16_t cmFind        = 82;
inline constexpr uint16_t cmReplace     = 83;
inline constexpr uint16_t cmSearchAgain = 84;
inline constexpr uint16_t cmRevert      = 805;
// clang-format on

// Broadcasts the framework sends among its own views (infoPtr as noted).
// clang-format off
inline constexpr uint16_t cmReceivedFocus     = 50;  // the view that got the focus
inline constexpr uint16_t cmReleasedFocus     = 51;  // the view that lost it
inline constexpr uint16_t cmCommandSetChanged = 52;
inline constexpr uint16_t cmScrollBarChanged  = 53;  // the scroll bar
inline constexpr uint16_t cmScrollBarClicked  = 54;  // the scroll bar
inline constexpr uint16_t cmSelectWindowNum   = 55;  // infoLong: the number
inline constexpr uint16_t cmListItemSelected  = 56;  // the list viewer
inline constexpr uint16_t cmRecordHistory     = 60;
inline constexpr uint16_t cmGrabDefault       = 61;  // a button that takes the default role
inline constexpr uint16_t cmReleaseDefault    = 62;
// clang-format on

// Help context meaning "none".
inline constexpr uint16_t hcNoContext = 0;

}  // namespace tui
