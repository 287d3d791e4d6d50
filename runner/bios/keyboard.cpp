#include "runner/bios/keyboard.h"

#include <array>

#include "runner/bios/video.h"
#include "runner/machine/machine.h"
#include "runner/machine/memory_map.h"

namespace runner {

namespace {

constexpr uint8_t keyBackspace = 0x08, keyLf = 0x0A, keyCr = 0x0D;
constexpr int waitStep = 50;  // milliseconds between looks at time and screen while waiting
// The keyboard flags at 0040:0017: what a key is typed with, and the Ins toggle.
constexpr uint8_t leftShift = 0x02, heldKeys = 0x0F, insertState = 0x80;
constexpr uint32_t shiftHoldTicks = 9;  // about half a second, a key's repeat delay

// Scan codes of the US layout, one row of keys per line, unshifted and shifted.
struct ScanRow {
  uint8_t firstScan;
  const char* plain;
  const char* shifted;
};
constexpr ScanRow scanRows[] = {
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
};

constexpr std::array<uint8_t, 128> scanOfAscii = [] {
  std::array<uint8_t, 128> table{};
  for (const auto& row : scanRows)
    for (int i = 0; row.plain[i]; ++i) {
      table[static_cast<uint8_t>(row.plain[i])] = static_cast<uint8_t>(row.firstScan + i);
      table[static_cast<uint8_t>(row.shifted[i])] = static_cast<uint8_t>(row.firstScan + i);
    }
  for (int c = 1; c <= 26; ++c) table[c] = table['a' + c - 1];  // Ctrl+letter
  table[' '] = 0x39;
  table[0x1B] = 0x01;
  table[keyBackspace] = 0x0E;
  table['\t'] = 0x0F;
  table[keyCr] = 0x1C;
  table[keyLf] = 0x1C;
  return table;
}();

// A character the US layout types with Shift: a capital letter or a
// shifted symbol (the terminal does not tell Shift from Caps Lock).
constexpr std::array<bool, 128> typedWithShift = [] {
  std::array<bool, 128> table{};
  for (const auto& row : scanRows)
    for (int i = 0; row.shifted[i]; ++i) table[static_cast<uint8_t>(row.shifted[i])] = true;
  return table;
}();

bool isInsertKey(uint16_t code) { return code >> 8 == 0x52 && ((code & 0xFF) == 0 || (code & 0xFF) == 0xE0); }

uint8_t slotOf(uint16_t bufferOffset) { return static_cast<uint8_t>((bufferOffset - bda::keyBufferStart) / 2 % 16); }

}  // namespace

uint16_t keyCodeOfByte(uint8_t byte) { return static_cast<uint16_t>((byte < 128 ? scanOfAscii[byte] : 0) << 8 | byte); }

std::optional<uint8_t> Keyboard::readRaw(int waitMilliseconds) {
  if (pendingRaw_) {
    uint8_t b = *pendingRaw_;
    pendingRaw_.reset();
    return b;
  }
  auto code = machine_.host().input.next(waitMilliseconds);
  if (!code) return std::nullopt;
  return static_cast<uint8_t>(*code);
}

// Typed keys wait in the BIOS buffer; redirected bytes are looked at one
// ahead. A lone LF (not after CR) counts as CR, so Linux text works; the LF
// of a CR LF pair is a byte of its own, as DOS reads it.
std::optional<uint16_t> Keyboard::peekCode() {
  Input& input = machine_.host().input;
  if (!input.redirected()) {
    pumpKeys();
    return peekBuffer();
  }
  if (!pendingRaw_) pendingRaw_ = readRaw(0);
  if (!pendingRaw_) return std::nullopt;
  uint8_t byte = *pendingRaw_ == keyLf && previousRaw_ != keyCr ? keyCr : *pendingRaw_;
  return keyCodeOfByte(byte);
}

void Keyboard::dropCode() {
  if (machine_.host().input.redirected()) {
    if (pendingRaw_) previousRaw_ = *pendingRaw_;
    pendingRaw_.reset();
    return;
  }
  uint16_t head = machine_.cpu().peekWord(bdaAddress(bda::keyHead));
  holdShift(slotShift_[slotOf(head)]);
  head = static_cast<uint16_t>(head + 2 >= bda::keyBufferEnd ? bda::keyBufferStart : head + 2);
  machine_.cpu().pokeWord(bdaAddress(bda::keyHead), head);
}

std::optional<uint16_t> Keyboard::takeCode() {
  Input& input = machine_.host().input;
  input.takeKeys();
  for (;;) {
    if (auto code = peekCode()) {
      dropCode();
      lastScanCode_ = static_cast<uint8_t>(*code >> 8);
      tookKey_ = true;
      return *code;
    }
    if (input.ended()) {
      machine_.end(Stop::inputEnded, 0, "standard input ended while the program waits for a key");
      return std::nullopt;
    }
    if (machine_.host().screen) machine_.host().screen->refresh(video_, true);
    if (!input.canWait() && !tookKey_) {
      machine_.waitForKey();
      return std::nullopt;
    }
    if (input.redirected()) {
      pendingRaw_ = readRaw(waitStep);
    } else if (auto code = input.next(waitStep)) {
      pushBuffer(*code, input.shiftOfLast());
    }
    if (!machine_.keepTime() || (!tookKey_ && machine_.callHandlersAgainAfter())) return std::nullopt;
  }
}

std::optional<uint16_t> Keyboard::peekBuffer() {
  Cpu& cpu = machine_.cpu();
  uint16_t head = cpu.peekWord(bdaAddress(bda::keyHead)), tail = cpu.peekWord(bdaAddress(bda::keyTail));
  if (head == tail) return std::nullopt;
  return cpu.peekWord(bdaAddress(head));
}

// A key arrives with what it was typed with; Ins also flips the insert state.
bool Keyboard::pushBuffer(uint16_t code, uint8_t shift) {
  Cpu& cpu = machine_.cpu();
  uint16_t head = cpu.peekWord(bdaAddress(bda::keyHead)), tail = cpu.peekWord(bdaAddress(bda::keyTail));
  uint16_t next = static_cast<uint16_t>(tail + 2 >= bda::keyBufferEnd ? bda::keyBufferStart : tail + 2);
  if (next == head) return false;  // full: the BIOS beeps and drops the key
  const uint8_t c = code & 0xFF;
  if (c < 128 && typedWithShift[c]) shift |= leftShift;
  slotShift_[slotOf(tail)] = shift & heldKeys;
  holdShift(shift & heldKeys);
  if (isInsertKey(code))
    cpu.poke(bdaAddress(bda::keyboardFlags), cpu.peek(bdaAddress(bda::keyboardFlags)) ^ insertState);
  cpu.pokeWord(bdaAddress(tail), code);
  cpu.pokeWord(bdaAddress(bda::keyTail), next);
  return true;
}

void Keyboard::holdShift(uint8_t shift) {
  const uint32_t flags = bdaAddress(bda::keyboardFlags);
  machine_.cpu().poke(flags, static_cast<uint8_t>((machine_.cpu().peek(flags) & ~heldKeys) | shift));
  shiftHeldSince_ = machine_.ticks();
}

// The terminal tells no key's release: the keys count as let go once every
// key was read and a repeat delay has passed.
void Keyboard::releaseShiftLater() {
  if (peekBuffer() || machine_.ticks() - shiftHeldSince_ < shiftHoldTicks) return;
  const uint32_t flags = bdaAddress(bda::keyboardFlags);
  if (machine_.cpu().peek(flags) & heldKeys) machine_.cpu().poke(flags, machine_.cpu().peek(flags) & ~heldKeys);
}

void Keyboard::pumpKeys() {
  Input& input = machine_.host().input;
  if (input.redirected()) return;
  while (auto code = input.next(0))
    if (!pushBuffer(*code, input.shiftOfLast())) break;
  releaseShiftLater();
}

std::optional<uint8_t> Keyboard::readByte(int waitMilliseconds) {
  auto b = readRaw(waitMilliseconds);
  if (b) previousRaw_ = *b;
  return b;
}

void Keyboard::clearBuffer() {
  machine_.host().input.takeKeys();
  pumpKeys();
  while (peekBuffer()) dropCode();
}

// A key the classic call does not give is dropped, and the call may still
// be made again from its start.
std::optional<uint16_t> Keyboard::readKey(bool extended) {
  for (;;) {
    beginCall();
    const std::optional<uint16_t> taken = takeCode();
    if (!taken || extended) return taken;
    const uint16_t code = *taken;
    if ((code & 0xFF) == 0xE0 && (code >> 8) != 0) return code & 0xFF00;  // grey keys as the classic ones
    if ((code >> 8) < 0x85) return code;                                  // F11/F12 and later: extended only
  }
}

std::optional<uint16_t> Keyboard::peekKey(bool extended) {
  machine_.host().input.takeKeys();
  auto code = peekCode();
  if (!code || extended) return code;
  if ((*code & 0xFF) == 0xE0 && (*code >> 8) != 0) return *code & 0xFF00;
  return code;
}

uint8_t Keyboard::shiftFlags() { return machine_.cpu().peek(bdaAddress(bda::keyboardFlags)); }

// Bit 0 left Ctrl, bit 1 left Alt: the terminal tells no right-hand ones.
uint8_t Keyboard::extendedShiftFlags() {
  const uint8_t flags = shiftFlags();
  return static_cast<uint8_t>((flags & 0x04 ? 0x01 : 0) | (flags & 0x08 ? 0x02 : 0));
}

}  // namespace runner
