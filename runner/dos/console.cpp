#include "runner/dos/console.h"

#include <algorithm>
#include <utility>

#include "runner/bios/keyboard.h"
#include "runner/bios/video.h"
#include "runner/machine/machine.h"

namespace runner {

namespace {

constexpr uint8_t keyCtrlC = 0x03, keyBell = 0x07, keyBackspace = 0x08, keyCr = 0x0D;

}  // namespace

// Only CON reaches the screen: output DOS sends to a file never touches it.
DosResult Console::writeHandle(uint16_t handle, std::string_view bytes) {
  switch (files_.kind(handle)) {
  case HandleKind::Console:
    machine_.host().output.write(files_.consoleStream(handle), bytes);
    video_.teletype(bytes);
    return DosResult::ok(static_cast<uint16_t>(bytes.size()));
  case HandleKind::StandardOutput:
    machine_.host().output.write(1, bytes);
    return DosResult::ok(static_cast<uint16_t>(bytes.size()));
  default:
    return files_.write(handle, reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint16_t>(bytes.size()));
  }
}

std::optional<DosResult> Console::readHandle(uint16_t handle, uint8_t* bytes, uint16_t count) {
  HandleKind kind = files_.kind(handle);
  if (kind != HandleKind::Console && kind != HandleKind::StandardInput) return files_.read(handle, bytes, count);
  auto n = readConsole(bytes, count);
  if (!n) return std::nullopt;
  return DosResult::ok(*n);
}

void Console::echo(std::string_view text) {
  if (!machine_.host().input.hostEchoes()) write(1, text);
}

// DOS's Ctrl-C: "^C" and CR LF, then INT 23h; its default ends the program,
// a handler of the program's own that returns repeats the function.
// Either way the service is left.
void Console::breakPressed() {
  editing_.clear();
  write(1, "^C\r\n");
  if (machine_.vectorIsDefault(0x23)) return machine_.end(Stop::breakAbort, 0, "the program was ended by Ctrl-C");
  machine_.enterHandler(0x23, machine_.serviceIp());
  machine_.leaveService();
}

bool Console::checkBreak() {
  if (machine_.host().input.redirected()) return true;
  auto code = keyboard_.peekCode();
  if (!code || (*code & 0xFF) != keyCtrlC) return true;
  keyboard_.dropCode();
  breakPressed();
  return false;
}

// A file or device the program made handle 0 gives the console's keys byte
// by byte, its end as Ctrl-Z; nothing while handle 0 is the console's own.
std::optional<uint8_t> Console::fromHandleZero() {
  HandleKind kind = files_.kind(0);
  if (kind == HandleKind::Console || kind == HandleKind::StandardInput) return std::nullopt;
  uint8_t byte = 0x1A;
  files_.read(0, &byte, 1);
  return byte;
}

std::optional<uint8_t> Console::readChar(bool echoed, bool breakCheck) {
  if (auto byte = fromHandleZero()) return *byte;
  if (pendingScan_) {
    uint8_t scan = *pendingScan_;
    pendingScan_.reset();
    return scan;
  }
  const std::optional<uint16_t> code = keyboard_.takeCode();
  if (!code) return std::nullopt;
  uint8_t c = static_cast<uint8_t>(*code);
  if ((c == 0 || c == 0xE0) && (*code >> 8) != 0) {
    pendingScan_ = static_cast<uint8_t>(*code >> 8);
    return 0;
  }
  if (breakCheck && c == keyCtrlC) {
    breakPressed();
    return std::nullopt;
  }
  if (echoed && !machine_.host().input.redirected()) echo(std::string(1, static_cast<char>(c)));
  return c;
}

std::optional<uint8_t> Console::pollChar() {
  if (auto byte = fromHandleZero()) return byte;
  machine_.host().input.takeKeys();
  if (pendingScan_ || keyboard_.peekCode()) return readChar(false, false);
  return std::nullopt;
}

bool Console::charReady() {
  machine_.host().input.takeKeys();
  return pendingScan_ || keyboard_.peekCode();
}

void Console::flush() {
  pendingScan_.reset();
  if (machine_.host().input.redirected()) return;  // a file's bytes are not typed ahead
  keyboard_.clearBuffer();
}

// Buffered input as DOS does it: each stored key and the CR echoed (no LF),
// backspace erases, keys past the room ring the bell. The line so far is
// kept, so a call made again after a wait goes on with it.
std::optional<std::string> Console::editLine(uint8_t room) {
  for (;;) {
    keyboard_.beginCall();  // with the line kept, the call may be made again from here
    const std::optional<uint8_t> read = readChar(false, true);
    if (!read) return std::nullopt;
    const uint8_t key = *read;
    if (key == 0) {  // an extended key: its scan code, pending, is dropped
      readChar(false, false);
      continue;
    }
    if (key == keyCr) {
      echo("\r");
      return std::exchange(editing_, {});
    }
    if (key == keyBackspace) {
      if (!editing_.empty()) {
        editing_.pop_back();
        echo("\b \b");
      }
      continue;
    }
    if (editing_.size() + 1 < room) {
      editing_ += static_cast<char>(key);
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
  std::optional<std::string> edited = editLine(room);
  if (!edited) return;
  std::string line = *edited + static_cast<char>(keyCr);
  cpu.write(buffer + 2, line.data(), line.size());
  cpu.poke(buffer + 1, static_cast<uint8_t>(line.size() - 1));
}

std::optional<uint16_t> Console::readConsole(uint8_t* bytes, uint16_t count) {
  if (machine_.host().input.redirected()) {
    uint16_t n = 0;
    while (n < count) {
      auto b = keyboard_.readByte(n == 0 ? -1 : 0);
      if (!b) break;
      bytes[n++] = *b;
    }
    return n;
  }
  if (lineLeft_.empty()) {
    std::optional<std::string> edited = editLine(128);
    if (!edited) return std::nullopt;
    lineLeft_ = *edited + "\r\n";
    echo("\n");
  }
  uint16_t n = static_cast<uint16_t>(std::min<size_t>(count, lineLeft_.size()));
  std::copy_n(lineLeft_.begin(), n, bytes);
  lineLeft_.erase(0, n);
  return n;
}

}  // namespace runner
