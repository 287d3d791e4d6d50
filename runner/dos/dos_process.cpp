// The program's end (00h, 31h, 4Ch, INT 20h), its PSP (62h) and .COM
// children (4Bh, 4Dh). A child runs on the same processor: 4Bh hands it
// the registers, and its end gives the parent's back.
#include <algorithm>

#include "runner/dos/dos.h"

namespace runner {

namespace {

constexpr uint16_t invalidFunction = 0x01, notEnoughMemory = 0x08, badFormat = 0x0B;
constexpr uint16_t stackBytes = 0x100;  // the least room a child gets past its code
constexpr uint16_t everything = 0xFFFF;

uint8_t low(uint16_t v) { return static_cast<uint8_t>(v); }

// The whole file, or a DOS error: one too large for a .COM is cut at
// largestProgram + 1 bytes so the size check sees it.
std::optional<uint16_t> readProgram(Dos& m, const std::string& name, std::vector<uint8_t>& bytes) {
  DosResult opened = m.files().open(name, 0);
  if (opened.carry) return opened.value;
  bytes.resize(largestProgram + 1);
  size_t size = 0;
  while (size < bytes.size()) {
    const auto count = static_cast<uint16_t>(std::min<size_t>(bytes.size() - size, 0x8000));
    DosResult got = m.files().read(opened.value, bytes.data() + size, count);
    if (got.carry || got.value == 0) break;
    size += got.value;
  }
  m.files().close(opened.value);
  bytes.resize(size);
  return std::nullopt;
}

// A .EXE (an MZ header) or anything too large or empty is not a .COM this loader runs.
bool isCom(const std::vector<uint8_t>& bytes) {
  const bool exe = bytes.size() >= 2 && ((bytes[0] == 'M' && bytes[1] == 'Z') || (bytes[0] == 'Z' && bytes[1] == 'M'));
  return !exe && !bytes.empty() && bytes.size() <= largestProgram;
}

// The child's PSP: INT 20h at 0, its top, the return to the parent (the
// INT 22h address), the parent's PSP and environment, the command tail.
void writePsp(Dos& m, uint16_t segment, uint16_t paragraphs, uint32_t parameterBlock) {
  Cpu& c = m.cpu();
  const uint32_t psp = linearOf(segment, 0);
  const std::vector<uint8_t> zeros(0x100, 0);
  c.write(psp, zeros.data(), zeros.size());
  c.pokeWord(psp, 0x20CD);
  c.pokeWord(psp + 2, static_cast<uint16_t>(segment + paragraphs));
  c.pokeWord(psp + 0x0A, c.get(Reg::ip));
  c.pokeWord(psp + 0x0C, c.get(Reg::cs));
  c.pokeWord(psp + 0x16, m.processes().psp);
  c.pokeWord(psp + 0x2C, c.peekWord(linearOf(m.processes().psp, 0x2C)));
  const uint32_t tail = linearOf(c.peekWord(parameterBlock + 4), c.peekWord(parameterBlock + 2));
  const uint8_t length = std::min<uint8_t>(c.peek(tail), 126);
  for (uint32_t i = 0; i <= length; ++i) c.poke(psp + 0x80 + i, c.peek(tail + i));
  c.poke(psp + 0x81 + length, '\r');
}

// The registers a .COM starts with: every segment its PSP, IP 100h, a 0 on
// top of the stack so that RET reaches the INT 20h.
void enter(Dos& m, uint16_t segment, uint16_t paragraphs) {
  Cpu& c = m.cpu();
  const uint16_t sp = static_cast<uint16_t>(std::min<uint32_t>(paragraphs * 16u, 0x10000) - 2);
  Registers r;
  r.cs = r.ds = r.es = r.ss = segment;
  r.ip = 0x100;
  r.sp = sp;
  r.flags = 0x0202;
  c.setRegisters(r);
  c.pokeWord(linearOf(segment, sp), 0);
}

}  // namespace

// The child gets the largest free block, as DOS gives a .COM, when its code
// and a stack fit there.
std::optional<uint16_t> startChild(Dos& m, const std::string& name) {
  if (low(reg(m, Reg::ax)) != 0) return invalidFunction;
  std::vector<uint8_t> bytes;
  if (auto error = readProgram(m, name, bytes)) return error;
  if (!isCom(bytes)) return badFormat;
  const uint16_t largest = m.memory().allocate(everything).largest;
  if (largest * 16u < 0x100u + bytes.size() + stackBytes) return notEnoughMemory;
  const uint16_t segment = m.memory().allocate(largest).value;
  Processes& p = m.processes();
  p.parents.push_back({m.cpu().registers(), p.psp, m.dtaSegment(), m.dtaOffset()});
  writePsp(m, segment, largest, linearOf(reg(m, Reg::es), reg(m, Reg::bx)));
  m.cpu().write(linearOf(segment, 0x100), bytes.data(), bytes.size());
  p.psp = segment;
  m.setDta(segment, 0x80);
  enter(m, segment, largest);
  return std::nullopt;
}

void endProgram(Dos& m, uint8_t code, EndKind kind, uint16_t keep) {
  Processes& p = m.processes();
  p.lastEnd = static_cast<uint16_t>(static_cast<uint8_t>(kind) << 8 | code);
  if (p.parents.empty()) return m.machine().end(Stop::exited, code);
  if (kind == EndKind::resident)
    m.memory().resize(p.psp, keep);
  else
    m.memory().release(p.psp);
  const Processes::Parent parent = p.parents.back();
  p.parents.pop_back();
  p.psp = parent.psp;
  m.setDta(parent.dtaSegment, parent.dtaOffset);
  m.cpu().setRegisters(parent.registers);
  m.cpu().setCarry(false);
}

void terminate(Dos& m) { endProgram(m, 0, EndKind::normal); }                                           // 00h
void keepResident(Dos& m) { endProgram(m, low(reg(m, Reg::ax)), EndKind::resident, reg(m, Reg::dx)); }  // 31h
void exitWithCode(Dos& m) { endProgram(m, low(reg(m, Reg::ax)), EndKind::normal); }                     // 4Ch
void exitCodeOfChild(Dos& m) { m.cpu().set(Reg::ax, m.processes().lastEnd); }                           // 4Dh
void currentProcess(Dos& m) { m.cpu().set(Reg::bx, m.processes().psp); }                                // 51h, 62h

}  // namespace runner
