// Where things lie in the machine's megabyte.
#pragma once
#include <cstdint>

namespace runner {

constexpr uint32_t linearOf(uint16_t segment, uint16_t offset) { return segment * 16u + offset; }

constexpr uint16_t biosDataSegment = 0x0040;
constexpr uint16_t programSegment = 0x1000;  // the PSP; the program at 100h
constexpr uint16_t memoryTop = 0xA000;       // first segment past conventional memory
constexpr uint16_t graphicsSegment = 0xA000;
constexpr uint16_t textSegment = 0xB800;
constexpr uint16_t stubSegment = 0xF000;  // the default handlers: INT n; IRET
constexpr uint16_t stubOffset(uint8_t vector) { return static_cast<uint16_t>(0x1000 + vector * 3); }
constexpr uint16_t mouseReturnOffset = 0x0100;  // INT 33h: the mouse's event handler returned

// The BIOS data area, as offsets in segment 0040h.
namespace bda {
constexpr uint16_t equipment = 0x10, memoryKilobytes = 0x13, keyboardFlags = 0x17;
constexpr uint16_t keyHead = 0x1A, keyTail = 0x1C, keyBufferStart = 0x1E, keyBufferEnd = 0x3E;
constexpr uint16_t videoMode = 0x49, columns = 0x4A, pageSize = 0x4C, pageStart = 0x4E;
constexpr uint16_t cursorPositions = 0x50, cursorShape = 0x60, activePage = 0x62, crtcPort = 0x63;
constexpr uint16_t tickCount = 0x6C, midnightFlag = 0x70, bufferStartPointer = 0x80, bufferEndPointer = 0x82;
constexpr uint16_t lastRow = 0x84;
}  // namespace bda

constexpr uint32_t bdaAddress(uint16_t offset) { return linearOf(biosDataSegment, offset); }

constexpr uint32_t ticksPerDay = 0x1800B0;
constexpr uint32_t largestProgram = 0xFF00;  // 64 KB less the PSP
constexpr uint16_t textColumns = 80, textRows = 25;

}  // namespace runner
