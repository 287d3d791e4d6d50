#include "runner/console.h"

#include <array>

#include "common/mazowia.h"
#include "runner/machine.h"
#include "runner/memory_map.h"
#include "tui/terminal/charset.h"

namespace runner {

namespace {

constexpr uint8_t keyCtrlC = 0x03, keyBell = 0x07, keyBackspace = 0x08, keyLf = 0x0A, keyCr = 0x0D;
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

std::optional<uint8_t> polishLetterOfUtf8(uint8_t lead, uint8_t trail) {
  if ((lead & 0xE0) != 0xC0 || (trail & 0xC0) != 0x80) return std::nullopt;
  int code = tui::codeOfGlyph(static_cast<char32_t>((lead & 0x1F) << 6 | (trail & 0x3F)));
  if (code < 0 || !common::mazowia::isPolishLetter(static_cast<uint8_t>(code))) return std::nullopt;
  return static_cast<uint8_t>(code);
}

void Console::write(int handle, std::string_view bytes) {
  machine_.host().output.write(handle, bytes);
  machine_.video().teletype(bytes);
}

void Console::echo(std::string_view text) {
  if (!machine_.host().input.hostEchoes()) write(1, text);
}

std::optional<uint8_t> Console::readRaw(int waitMilliseconds) {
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
std::optional<uint16_t> Console::peekCode() {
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

void Console::dropCode() {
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

uint16_t Console::takeCode() {
  Input& input = machine_.host().input;
  input.takeKeys();
  for (;;) {
    if (auto code = peekCode()) {
      dropCode();
      lastScanCode_ = static_cast<uint8_t>(*code >> 8);
      tookKey_ = true;
      return *code;
    }
    if (input.ended()) inputEnded();
    if (machine_.host().screen) machine_.host().screen->refresh(machine_.video(), true);
    if (input.redirected()) {
      pendingRaw_ = readRaw(waitStep);
    } else if (auto code = input.next(waitStep)) {
      pushBuffer(*code, input.shiftOfLast());
    }
    machine_.keepTime();
    if (!tookKey_) machine_.callMouseHandlerAgainAfter();
  }
}

void Console::inputEnded() {
  machine_.end(Stop::inputEnded, 0, "standard input ended while the program waits for a key");
}

std::optional<uint16_t> Console::peekBuffer() {
  Cpu& cpu = machine_.cpu();
  uint16_t head = cpu.peekWord(bdaAddress(bda::keyHead)), tail = cpu.peekWord(bdaAddress(bda::keyTail));
  if (head == tail) return std::nullopt;
  return cpu.peekWord(bdaAddress(head));
}

// A key arrives with what it was typed with; Ins also flips the insert state.
bool Console::pushBuffer(uint16_t code, uint8_t shift) {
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

void Console::holdShift(uint8_t shift) {
  const uint32_t flags = bdaAddress(bda::keyboardFlags);
  machine_.cpu().poke(flags, static_cast<uint8_t>((machine_.cpu().peek(flags) & ~heldKeys) | shift));
  shiftHeldSince_ = machine_.ticks();
}

// The terminal tells no key's release: the keys count as let go once every
// key was read and a repeat delay has passed.
void Console::releaseShiftLater() {
  if (peekBuffer() || machine_.ticks() - shiftHeldSince_ < shiftHoldTicks) return;
  const uint32_t flags = bdaAddress(bda::keyboardFlags);
  if (machine_.cpu().peek(flags) & heldKeys) machine_.cpu().poke(flags, machine_.cpu().peek(flags) & ~heldKeys);
}

void Console::pumpKeys() {
  Input& input = machine_.host().input;
  if (input.redirected()) return;
  while (auto code = input.next(0))
    if (!pushBuffer(*code, input.shiftOfLast())) break;
  releaseShiftLater();
}

// DOS's Ctrl-C: "^C" and CR LF, then INT 23h; its default ends the program,
// a handler of the program's own that returns repeats the function.
void Console::breakPressed() {
  write(1, "^C\r\n");
  if (machine_.vectorIsDefault(0x23)) machine_.end(Stop::breakAbort, 0, "the program was ended by Ctrl-C");
  machine_.enterHandler(0x23, machine_.serviceIp());
  throw ServiceExit{};
}

void Console::checkBreak() {
  if (machine_.host().input.redirected()) return;
  auto code = peekCode();
  if (code && (*code & 0xFF) == keyCtrlC) {
    dropCode();
    breakPressed();
  }
}

uint8_t Console::readChar(bool echoed, bool breakCheck) {
  if (pendingScan_) {
    uint8_t scan = *pendingScan_;
    pendingScan_.reset();
    return scan;
  }
  uint16_t code = takeCode();
  uint8_t c = static_cast<uint8_t>(code);
  if ((c == 0 || c == 0xE0) && (code >> 8) != 0) {
    pendingScan_ = static_cast<uint8_t>(code >> 8);
    return 0;
  }
  if (breakCheck && c == keyCtrlC) breakPressed();
  if (echoed && !machine_.host().input.redirected()) echo(std::string(1, static_cast<char>(c)));
  return c;
}

std::optional<uint8_t> Console::pollChar() {
  machine_.host().input.takeKeys();
  if (pendingScan_ || peekCode()) return readChar(false, false);
  return std::nullopt;
}

bool Console::charReady() {
  machine_.host().input.takeKeys();
  return pendingScan_ || peekCode();
}

void Console::flush() {
  pendingScan_.reset();
  if (machine_.host().input.redirected()) return;  // a file's bytes are not typed ahead
  machine_.host().input.takeKeys();
  pumpKeys();
  while (peekBuffer()) dropCode();
}

// Buffered input as DOS does it: each stored key and the CR echoed (no LF),
// backspace erases, keys past the room ring the bell.
std::string Console::editLine(uint8_t room) {
  std::string line;
  for (;;) {
    uint8_t key = readChar(false, true);
    if (key == 0) {  // an extended key: its scan code is dropped
      readChar(false, false);
      continue;
    }
    if (key == keyCr) {
      echo("\r");
      return line;
    }
    if (key == keyBackspace) {
      if (!line.empty()) {
        line.pop_back();
        echo("\b \b");
      }
      continue;
    }
    if (line.size() + 1 < room) {
      line += static_cast<char>(key);
      echo(std::string(1, static_cast<char>(key)));
    } else {
      echo(std::string(1, static_cast<char>(keyBell)));
    }
  }
}

void Console::readLine(uint32_t buffer) {
  Cpu& cpu = machine_.cpu();
  uint8_t room = cpu.peek(buffer);
  if (room == 0) return;
  std::string line = editLine(room);
  line += static_cast<char>(keyCr);
  cpu.write(buffer + 2, line.data(), line.size());
  cpu.poke(buffer + 1, static_cast<uint8_t>(line.size() - 1));
}

uint16_t Console::readHandle(uint8_t* bytes, uint16_t count) {
  if (machine_.host().input.redirected()) {
    uint16_t n = 0;
    while (n < count) {
      auto b = readRaw(n == 0 ? -1 : 0);
      if (!b) break;
      previousRaw_ = *b;
      bytes[n++] = *b;
    }
    return n;
  }
  if (lineLeft_.empty()) {
    lineLeft_ = editLine(128) + "\r\n";
    echo("\n");
  }
  uint16_t n = static_cast<uint16_t>(std::min<size_t>(count, lineLeft_.size()));
  std::copy_n(lineLeft_.begin(), n, bytes);
  lineLeft_.erase(0, n);
  return n;
}

uint16_t Console::readKey(bool extended) {
  for (;;) {
    uint16_t code = takeCode();
    if (extended) return code;
    if ((code & 0xFF) == 0xE0 && (code >> 8) != 0) return code & 0xFF00;  // grey keys as the classic ones
    if ((code >> 8) < 0x85) return code;                                  // F11/F12 and later: extended only
  }
}

std::optional<uint16_t> Console::peekKey(bool extended) {
  machine_.host().input.takeKeys();
  auto code = peekCode();
  if (!code || extended) return code;
  if ((*code & 0xFF) == 0xE0 && (*code >> 8) != 0) return *code & 0xFF00;
  return code;
}

uint8_t Console::shiftFlags() { return machine_.cpu().peek(bdaAddress(bda::keyboardFlags)); }

// Bit 0 left Ctrl, bit 1 left Alt: the terminal tells no right-hand ones.
uint8_t Console::extendedShiftFlags() {
  const uint8_t flags = shiftFlags();
  return static_cast<uint8_t>((flags & 0x04 ? 0x01 : 0) | (flags & 0x08 ? 0x02 : 0));
}

}  // namespace runner
