/*
 * Runs a DOS .COM program in the Unicorn x86 engine and answers its interrupts in C++, recording
 * what it does for a test to examine. DosMachine::run lays out memory and registers, hooks INT, IN
 * and OUT, and starts the engine; the hooks hand each event to the run's Session. The Session
 * looks up INT 21h functions in a table, takes arguments from the live registers and memory, and
 * writes the answers back before the program goes on. Console text, port writes, BIOS calls and
 * the first fault gather in the RunResult. After the engine stops, run adds the final registers
 * and the program's 64 KB segment.
 */
#include "tests/harness/dos_machine.h"

#include <unicorn/unicorn.h>

#include <cstdio>

#include "tests/harness/dos_files.h"

namespace dosharness {

namespace {

// The program's segment lies well above the interrupt vectors and the BIOS
// data area, which stay addressable at their real places.
constexpr uint16_t programSegment = 0x1000;
constexpr uint32_t programBase = programSegment * 16u;
// FFFF:FFFF is FFFF0h + FFFFh = 10FFEFh, just inside this size. It is also a multiple of 4 KB,
// which Unicorn requires of a mapping.
constexpr uint32_t memorySize = 0x110000;  // 1 MB and what FFFF:FFFF reaches
constexpr uint32_t tickCountAddress = 0x046C;
// Loaded at 100h, the largest program ends at FEFFh, which leaves the bytes from FF00h up to the
// starting SP of FFFEh for the stack.
constexpr size_t largestProgram = 0xFE00;  // leaves room for the stack
// Bounds the search for a name's closing zero, so a program that passes an unterminated name
// cannot make it run on.
constexpr size_t longestName = 255;

constexpr uint8_t carryFlag = 1;
constexpr uint8_t keyCr = 0x0D, keyBackspace = 0x08, keyBell = 0x07;

std::string hex2(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02Xh", value & 0xFF);
  return text;
}

std::string hex4(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04Xh", value & 0xFFFF);
  return text;
}

// Unicorn writes as many bytes as the register has, four for EFLAGS, so the buffer is 32 bits wide
// and starts at zero. The result keeps the low 16 bits.
uint16_t readRegister(uc_engine* uc, uc_x86_reg r) {
  uint32_t value = 0;
  uc_reg_read(uc, r, &value);
  return static_cast<uint16_t>(value);
}

Registers readRegisters(uc_engine* uc) {
  Registers r;
  r.ax = readRegister(uc, UC_X86_REG_AX);
  r.bx = readRegister(uc, UC_X86_REG_BX);
  r.cx = readRegister(uc, UC_X86_REG_CX);
  r.dx = readRegister(uc, UC_X86_REG_DX);
  r.si = readRegister(uc, UC_X86_REG_SI);
  r.di = readRegister(uc, UC_X86_REG_DI);
  r.bp = readRegister(uc, UC_X86_REG_BP);
  r.sp = readRegister(uc, UC_X86_REG_SP);
  r.ds = readRegister(uc, UC_X86_REG_DS);
  r.es = readRegister(uc, UC_X86_REG_ES);
  r.flags = readRegister(uc, UC_X86_REG_EFLAGS);
  return r;
}

// One run of one program: the engine, the DOS state and what the run shows.
class Session {
 public:
  // Keeps references to input and result, not copies, so both must outlive the session.
  // DosMachine::run sees to this by keeping the result as a local of the same call.
  Session(uc_engine* uc, const std::filesystem::path& root, const std::string& input, bool echoKeys,
          RunResult& result)
      : uc_(uc), files_(root), input_(input), echoKeys_(echoKeys), result_(result) {}

  void setMouse(uint16_t buttons, uint16_t x, uint16_t y) { mouse_ = {buttons, x, y}; }
  void setPortInput(uint8_t value) { portInput_ = value; }
  void interrupt(uint32_t number);
  // The same value answers a read of whichever port the program asks for.
  uint8_t portIn() const { return portInput_; }
  void portOut(uint32_t port, uint32_t value) {
    result_.portWrites.push_back({static_cast<uint16_t>(port), static_cast<uint8_t>(value)});
  }

 private:
  using Service = void (Session::*)();
  // One row of the dispatch table: the value of AH and the method that serves it.
  struct DosFunction {
    uint8_t number;
    Service service;
  };
  static const DosFunction dosFunctions[];

  uint16_t reg(uc_x86_reg r) const;
  void setReg(uc_x86_reg r, uint16_t value);
  void setCarry(bool on);
  void answer(DosResult result);  // carry and AX as DOS leaves them
  // The real-mode address, segment times 16 plus offset. It does not wrap at 1 MB: FFFF:0010 gives
  // 100000h, which is mapped.
  uint32_t linear(uc_x86_reg segment, uint16_t offset) const { return reg(segment) * 16u + offset; }
  uint8_t peek(uint32_t address) const;
  void poke(uint32_t address, uint8_t value);
  std::string nameAt(uc_x86_reg segment, uint16_t offset) const;
  void fail(const std::string& why);
  bool nextKey(uint8_t& key);
  void echo(uint8_t c) { result_.output += static_cast<char>(c); }

  void dosService();
  void biosService(uint8_t number);

  void readKeyEchoed();    // 01h
  void writeCharacter();   // 02h
  void readKey();          // 07h
  void writeString();      // 09h
  void readLine();         // 0Ah
  void makeDirectory();    // 39h
  void removeDirectory();  // 3Ah
  void changeDirectory();  // 3Bh
  void createFile();       // 3Ch
  void openFile();         // 3Dh
  void closeFile();        // 3Eh
  void readFile();         // 3Fh
  void writeFile();        // 40h
  void deleteFile();       // 41h
  void seekFile();         // 42h
  void forceDuplicate();   // 46h
  void terminate();        // 4Ch
  void renameFile();       // 56h

  struct Mouse {
    uint16_t buttons = 0, x = 0, y = 0;
  };

  uc_engine* uc_;
  DosFiles files_;
  const std::string& input_;
  bool echoKeys_;
  // Shared by nextKey and readFile, so key calls and reads of the console handle consume one
  // stream and neither sees a byte the other has taken.
  size_t inputPosition_ = 0;
  RunResult& result_;
  Mouse mouse_;
  uint8_t portInput_ = 0xFF;
};

// A new DOS function needs a row here as well as its method; dosService reports a number without a
// row as a fault.
const Session::DosFunction Session::dosFunctions[] = {
    {0x01, &Session::readKeyEchoed},   {0x02, &Session::writeCharacter},
    {0x07, &Session::readKey},         {0x09, &Session::writeString},
    {0x0A, &Session::readLine},        {0x39, &Session::makeDirectory},
    {0x3A, &Session::removeDirectory}, {0x3B, &Session::changeDirectory},
    {0x3C, &Session::createFile},      {0x3D, &Session::openFile},
    {0x3E, &Session::closeFile},       {0x3F, &Session::readFile},
    {0x40, &Session::writeFile},       {0x41, &Session::deleteFile},
    {0x42, &Session::seekFile},        {0x46, &Session::forceDuplicate},
    {0x4C, &Session::terminate},       {0x56, &Session::renameFile},
};

uint16_t Session::reg(uc_x86_reg r) const { return readRegister(uc_, r); }

void Session::setReg(uc_x86_reg r, uint16_t value) {
  uint32_t wide = value;
  uc_reg_write(uc_, r, &wide);
}

// Changes carry alone and keeps the other flags. The hook replaces the whole interrupt, with no
// flags pushed and no IRET to restore them, so the program sees this carry right after its INT.
void Session::setCarry(bool on) {
  uint32_t flags = 0;
  uc_reg_read(uc_, UC_X86_REG_EFLAGS, &flags);
  flags = on ? flags | carryFlag : flags & ~uint32_t{carryFlag};
  uc_reg_write(uc_, UC_X86_REG_EFLAGS, &flags);
}

// AX takes the value on failure too: DOS programs test carry first and then read AX as the result
// or the error code.
void Session::answer(DosResult result) {
  setCarry(result.carry);
  setReg(UC_X86_REG_AX, result.value);
}

uint8_t Session::peek(uint32_t address) const {
  uint8_t value = 0;
  uc_mem_read(uc_, address, &value, 1);
  return value;
}

void Session::poke(uint32_t address, uint8_t value) { uc_mem_write(uc_, address, &value, 1); }

std::string Session::nameAt(uc_x86_reg segment, uint16_t offset) const {
  std::string name;
  for (size_t i = 0; i < longestName; ++i) {
    // The cast wraps the offset inside the segment, as the 16-bit processor does: after FFFFh
    // comes 0000h, not the next segment.
    uint8_t c = peek(linear(segment, static_cast<uint16_t>(offset + i)));
    if (c == 0) break;
    name += static_cast<char>(c);
  }
  return name;
}

// Ends the run with a reason. Only the first reason is kept, so a later failure cannot hide the
// cause. The engine stops once the hook returns, not here, so a service must return by itself
// after calling this.
void Session::fail(const std::string& why) {
  if (result_.fault.empty()) {
    // After an INT the IP stands past it; unicorn may give it as linear.
    uint32_t ip = 0;
    uc_reg_read(uc_, UC_X86_REG_IP, &ip);
    // An IP given as 10105h becomes 0105h; less the two bytes of the INT instruction, the fault
    // names 0103h, where the INT itself stands.
    if (ip >= programBase) ip -= programBase;
    result_.fault = why + " at " + hex4(ip - 2);
  }
  uc_emu_stop(uc_);
}

// Takes the next input byte. When none is left it ends the run with a fault and leaves key unset,
// so callers must return at once without using it.
bool Session::nextKey(uint8_t& key) {
  if (inputPosition_ >= input_.size()) {
    fail("console input ran out");
    return false;
  }
  key = static_cast<uint8_t>(input_[inputPosition_++]);
  return true;
}

void Session::interrupt(uint32_t number) {
  switch (number) {
    case 0x21: dosService(); break;
    case 0x10: case 0x15: case 0x33: biosService(static_cast<uint8_t>(number)); break;
    default: fail("INT " + hex2(number) + " is not served");
  }
}

void Session::dosService() {
  // DOS takes the function number in AH, the high half of AX.
  uint8_t function = reg(UC_X86_REG_AX) >> 8;
  for (const auto& entry : dosFunctions) {
    if (entry.number == function) {
      (this->*entry.service)();
      return;
    }
  }
  fail("INT 21h function " + hex2(function) + " is not served");
}

// Recorded with the registers at the call; the mouse answers function 3 with
// the state the test set, the wait of INT 15h/86h succeeds at once.
void Session::biosService(uint8_t number) {
  result_.biosCalls.push_back({number, readRegisters(uc_)});
  uint16_t ax = reg(UC_X86_REG_AX);
  // Other calls that reach this method are recorded and leave the registers as they were.
  if (number == 0x33 && ax == 3) {
    setReg(UC_X86_REG_BX, mouse_.buttons);
    setReg(UC_X86_REG_CX, mouse_.x);
    setReg(UC_X86_REG_DX, mouse_.y);
  } else if (number == 0x15 && (ax >> 8) == 0x86) {
    // Clear carry is how the BIOS reports that the wait succeeded.
    setCarry(false);
  }
}

void Session::readKeyEchoed() {
  uint8_t key;
  if (!nextKey(key)) return;
  // Echo happens only when run was told the input is a keyboard.
  if (echoKeys_) echo(key);
  // Only AL changes: with AX = 0100h and the key 41h the program gets 0141h.
  setReg(UC_X86_REG_AX, static_cast<uint16_t>((reg(UC_X86_REG_AX) & 0xFF00) | key));
}

void Session::writeCharacter() {
  uint8_t c = reg(UC_X86_REG_DX) & 0xFF;
  echo(c);
  setReg(UC_X86_REG_AX, static_cast<uint16_t>((reg(UC_X86_REG_AX) & 0xFF00) | c));
}

// Unlike readKeyEchoed this never adds the key to the output, whatever echoKeys_ says.
void Session::readKey() {
  uint8_t key;
  if (!nextKey(key)) return;
  setReg(UC_X86_REG_AX, static_cast<uint16_t>((reg(UC_X86_REG_AX) & 0xFF00) | key));
}

void Session::writeString() {
  uint16_t offset = reg(UC_X86_REG_DX);
  // 10000h steps visit each offset of the segment once, so a string without "$" ends in a fault
  // and not in an endless loop. What was echoed until then stays in the output.
  for (uint32_t i = 0; i < 0x10000; ++i) {
    uint8_t c = peek(linear(UC_X86_REG_DS, static_cast<uint16_t>(offset + i)));
    if (c == '$') {
      setReg(UC_X86_REG_AX, static_cast<uint16_t>((reg(UC_X86_REG_AX) & 0xFF00) | '$'));
      return;
    }
    echo(c);
  }
  fail("INT 21h function 09h found no \"$\"");
}

// Buffered input as DOS does it: echo of each stored key and of the CR (no
// LF), backspace erases, keys past the room ring the bell. An LF is a key
// like any other, so input lines end in CR alone.
void Session::readLine() {
  // The caller's buffer holds its room in byte 0, receives the count of keys in byte 1 and the
  // text from byte 2. The room includes the closing CR.
  uint32_t buffer = linear(UC_X86_REG_DS, reg(UC_X86_REG_DX));
  uint8_t room = peek(buffer);
  // Without room not even the CR fits, so the call returns before taking a key.
  if (room == 0) return;
  uint8_t count = 0;
  for (;;) {
    uint8_t key;
    // When input runs out here the count byte is not written, though keys already stored stay in
    // the buffer.
    if (!nextKey(key)) return;
    if (key == keyCr) {
      // The CR is stored after the text but not counted: "AB" gives the count 2 and a CR at byte
      // 4.
      poke(buffer + 2 + count, keyCr);
      echo(keyCr);
      break;
    }
    if (key == keyBackspace) {
      // With nothing typed a backspace is swallowed, which keeps count from wrapping below zero
      // and the output from erasing what stood before the line.
      if (count > 0) {
        --count;
        result_.output += "\b \b";
      }
      continue;
    }
    // Keeps one place free for the CR. With a room of 5, keys are stored while count is below 4;
    // the fifth only rings the bell, and the CR still fits.
    if (count + 1 < room) {
      poke(buffer + 2 + count++, key);
      echo(key);
    } else {
      echo(keyBell);
    }
  }
  poke(buffer + 1, count);
}

// This and the next four services share one pattern: the name is read from DS:DX, files_ does the
// work, and answer puts its outcome in carry and AX.
void Session::makeDirectory() { answer(files_.makeDirectory(nameAt(UC_X86_REG_DS, reg(UC_X86_REG_DX)))); }
void Session::removeDirectory() { answer(files_.removeDirectory(nameAt(UC_X86_REG_DS, reg(UC_X86_REG_DX)))); }
void Session::changeDirectory() { answer(files_.changeDirectory(nameAt(UC_X86_REG_DS, reg(UC_X86_REG_DX)))); }
void Session::createFile() { answer(files_.create(nameAt(UC_X86_REG_DS, reg(UC_X86_REG_DX)))); }
void Session::deleteFile() { answer(files_.remove(nameAt(UC_X86_REG_DS, reg(UC_X86_REG_DX)))); }

void Session::openFile() {
  // The low byte of AX is the access mode the program asks for.
  answer(files_.open(nameAt(UC_X86_REG_DS, reg(UC_X86_REG_DX)), reg(UC_X86_REG_AX) & 0xFF));
}

void Session::closeFile() { answer(files_.close(reg(UC_X86_REG_BX))); }

void Session::readFile() {
  uint16_t handle = reg(UC_X86_REG_BX), count = reg(UC_X86_REG_CX);
  uint32_t buffer = linear(UC_X86_REG_DS, reg(UC_X86_REG_DX));
  std::vector<uint8_t> bytes(count);
  DosResult result;
  // A handle read of the console takes what input is left, up to count, with no echo. At the end
  // of input it returns 0 bytes, the DOS sign of end of file, where nextKey would end the run with
  // a fault.
  if (files_.kind(handle) == HandleKind::ConsoleIn) {
    uint16_t n = 0;
    while (n < count && inputPosition_ < input_.size()) bytes[n++] = static_cast<uint8_t>(input_[inputPosition_++]);
    result = DosResult::ok(n);
  } else {
    result = files_.read(handle, bytes.data(), count);
  }
  // Copies only the bytes actually read, so the rest of the program's buffer keeps its contents.
  // After an error nothing is written.
  if (!result.carry) uc_mem_write(uc_, buffer, bytes.data(), result.value);
  answer(result);
}

// The bytes are fetched before the handle is looked at. Console output joins the run's output, a
// device accepts the whole count and drops the bytes, and other handles, bad ones included, are
// left to files_ to answer.
void Session::writeFile() {
  uint16_t handle = reg(UC_X86_REG_BX), count = reg(UC_X86_REG_CX);
  std::vector<uint8_t> bytes(count);
  uc_mem_read(uc_, linear(UC_X86_REG_DS, reg(UC_X86_REG_DX)), bytes.data(), count);
  switch (files_.kind(handle)) {
    case HandleKind::ConsoleOut:
      result_.output.append(bytes.begin(), bytes.end());
      answer(DosResult::ok(count));
      break;
    case HandleKind::Device: answer(DosResult::ok(count)); break;
    default: answer(files_.write(handle, bytes.data(), count));
  }
}

void Session::seekFile() {
  // CX:DX is one signed distance: FFFFh:FFFEh is -2, two bytes back. Joining the halves as
  // unsigned first avoids shifting into a sign bit.
  int32_t offset = static_cast<int32_t>(uint32_t{reg(UC_X86_REG_CX)} << 16 | reg(UC_X86_REG_DX));
  uint32_t position = 0;
  DosResult result = files_.seek(reg(UC_X86_REG_BX), reg(UC_X86_REG_AX) & 0xFF, offset, position);
  answer(result);
  // DX takes the high word of the new position, 1 for 12345h. On an error DX stays as the program
  // set it.
  if (!result.carry) setReg(UC_X86_REG_DX, static_cast<uint16_t>(position >> 16));
}

void Session::forceDuplicate() { answer(files_.forceDuplicate(reg(UC_X86_REG_BX), reg(UC_X86_REG_CX))); }

void Session::terminate() {
  // Set before the stop so that run can tell a proper exit from reaching the instruction limit.
  // The code is AL: AX = 4C05h exits with 5.
  result_.exited = true;
  result_.exitCode = reg(UC_X86_REG_AX) & 0xFF;
  uc_emu_stop(uc_);
}

void Session::renameFile() {
  // The old name is at DS:DX, the new one at ES:DI.
  answer(files_.rename(nameAt(UC_X86_REG_DS, reg(UC_X86_REG_DX)), nameAt(UC_X86_REG_ES, reg(UC_X86_REG_DI))));
}

// Unicorn calls plain C functions, so these three hooks get the Session through the user pointer
// given to uc_hook_add.
void onInterrupt(uc_engine*, uint32_t number, void* session) { static_cast<Session*>(session)->interrupt(number); }

uint32_t onPortIn(uc_engine*, uint32_t, int, void* session) { return static_cast<Session*>(session)->portIn(); }

void onPortOut(uc_engine*, uint32_t port, int, uint32_t value, void* session) {
  static_cast<Session*>(session)->portOut(port, value);
}

// The program segment prefix: INT 20h at 0, the top of memory, an empty
// command tail.
void writeProgramSegmentPrefix(uc_engine* uc) {
  const uint8_t start[] = {0xCD, 0x20, 0x00, 0xA0};
  const uint8_t tail[] = {0x00, 0x0D};
  uc_mem_write(uc, programBase, start, sizeof start);
  uc_mem_write(uc, programBase + 0x80, tail, sizeof tail);
}

// A .COM program starts with its four segment registers equal, so code, data and stack share one
// 64 KB segment.
void setStartRegisters(uc_engine* uc) {
  for (uc_x86_reg r : {UC_X86_REG_CS, UC_X86_REG_DS, UC_X86_REG_ES, UC_X86_REG_SS}) {
    uint32_t segment = programSegment;
    uc_reg_write(uc, r, &segment);
  }
  // The word is zero because the engine's new memory is; the largest program ends below it and
  // cannot overwrite it.
  uint32_t sp = 0xFFFE;  // a 0 word on the stack: RET reaches the INT 20h
  uc_reg_write(uc, UC_X86_REG_SP, &sp);
}

}  // namespace

// Reads from the segment saved after the run. at() throws when the range passes 64 KB, or when run
// returned before it saved any memory.
std::string RunResult::bytesAt(uint16_t offset, size_t count) const {
  std::string bytes;
  for (size_t i = 0; i < count; ++i) bytes += static_cast<char>(memory.at(offset + i));
  return bytes;
}

void DosMachine::setMouse(uint16_t buttons, uint16_t x, uint16_t y) {
  mouseButtons_ = buttons;
  mouseX_ = x;
  mouseY_ = y;
}

RunResult DosMachine::run(const std::vector<uint8_t>& program) {
  RunResult result;
  // Checked before the engine is opened, so this return has nothing to close.
  if (program.size() > largestProgram) {
    result.fault = "program of " + std::to_string(program.size()) + " bytes does not fit";
    return result;
  }
  uc_engine* uc = nullptr;
  if (uc_open(UC_ARCH_X86, UC_MODE_16, &uc) != UC_ERR_OK) {
    result.fault = "unicorn cannot start";
    return result;
  }
  // Memory must be mapped before the writes below, which would fail on unmapped addresses.
  uc_mem_map(uc, 0, memorySize, UC_PROT_ALL);
  writeProgramSegmentPrefix(uc);
  uc_mem_write(uc, programBase + 0x100, program.data(), program.size());
  // Lowest byte first, as the processor reads it: 00123456h is stored as 56 34 12 00. The count is
  // written once and does not advance during the run, so a program that waits for it to change
  // runs into the instruction limit.
  const uint8_t ticks[] = {static_cast<uint8_t>(ticks_), static_cast<uint8_t>(ticks_ >> 8),
                           static_cast<uint8_t>(ticks_ >> 16), static_cast<uint8_t>(ticks_ >> 24)};
  uc_mem_write(uc, tickCountAddress, ticks, sizeof ticks);
  setStartRegisters(uc);

  // The hooks keep a pointer to this local, so it has to live until uc_emu_start returns.
  Session session(uc, root_.path(), input_, inputFrom_ == Input::Keyboard, result);
  session.setMouse(mouseButtons_, mouseX_, mouseY_);
  session.setPortInput(portInput_);
  uc_hook interruptHook, inHook, outHook;
  // A range whose begin (1) is above its end (0) tells Unicorn to apply the hook at all addresses.
  uc_hook_add(uc, &interruptHook, UC_HOOK_INTR, reinterpret_cast<void*>(onInterrupt), &session, 1, 0);
  uc_hook_add(uc, &inHook, UC_HOOK_INSN, reinterpret_cast<void*>(onPortIn), &session, 1, 0, UC_X86_INS_IN);
  uc_hook_add(uc, &outHook, UC_HOOK_INSN, reinterpret_cast<void*>(onPortOut), &session, 1, 0, UC_X86_INS_OUT);

  // The end address lies just past the mapped memory, so execution does not stop by reaching it:
  // an exit, a fault, an engine error or the instruction limit ends the run.
  uc_err err = uc_emu_start(uc, programBase + 0x100, memorySize, 0, instructionLimit_);
  // A reason given by the session wins over the engine's error, and only a run with neither and no
  // exit is reported as having reached the limit.
  if (err != UC_ERR_OK && result.fault.empty()) result.fault = std::string("emulator stopped: ") + uc_strerror(err);
  if (!result.exited && result.fault.empty())
    result.fault = "no exit within " + std::to_string(instructionLimit_) + " instructions";

  // Registers and memory have to be read before uc_close frees the engine.
  result.registers = readRegisters(uc);
  // The copy starts at the program segment prefix, so an index in it equals the program's own
  // offset: the loaded code begins at 100h.
  result.memory.resize(0x10000);
  uc_mem_read(uc, programBase, result.memory.data(), result.memory.size());
  uc_close(uc);
  return result;
}

}  // namespace dosharness
