/*
 * Lists the machine code at the debugger's current stop and shows it in a window. The list is
 * built from the session's registers and memory and kept in the view, which draws from that copy,
 * so update must run after each stop or the old instructions stay on screen.
 */
#include "kcdbg/code_window.h"

#include <cstdio>

#include "kcdbg/texts.h"
#include "runner/cpu/disassembler.h"
#include "runner/machine/memory_map.h"

namespace kcdbg {

namespace {

// No x86 instruction is longer, so one read of this size holds a whole one.
constexpr size_t longestInstruction = 15;
constexpr int instructionsOutside = 8;  // shown from CS:IP outside the statements
constexpr size_t bytesWidth = 11;       // four bytes; a longer instruction's are cut
constexpr char nextMark = '\x10';
constexpr uint8_t nextColour = 0x1F;  // white on blue, over the cyan window

// The buffer fits a space, two digits and the closing zero.
std::string hexBytes(const uint8_t* bytes, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    char b[4];
    std::snprintf(b, sizeof b, "%s%02X", i ? " " : "", bytes[i]);
    text += b;
  }
  return text;
}

// Instructions from segment:offset up to end (or count of them).
std::vector<CodeLine> disassembleFrom(const runner::Cpu& cpu, uint16_t segment, uint16_t offset, uint32_t end,
                                      int count, uint16_t ip) {
  std::vector<CodeLine> lines;
  // Wider than an offset, so that it can reach an end of 0x10000; 16 bits would wrap to 0 and the
  // loop would go on.
  uint32_t at = offset;
  while (at < end && count-- > 0) {
    uint8_t bytes[longestInstruction];
    cpu.read(runner::linearOf(segment, static_cast<uint16_t>(at)), bytes, sizeof bytes);
    const runner::cpu::Disassembly d = runner::cpu::disassemble(bytes, sizeof bytes, static_cast<uint16_t>(at));
    lines.push_back({static_cast<uint16_t>(at), hexBytes(bytes, d.length), d.text, at == ip});
    // Only this moves the loop on, so the length must be at least 1.
    at += d.length;
  }
  return lines;
}

}  // namespace

std::vector<CodeLine> codeLinesAt(const Session& session) {
  if (!session.runnable()) return {};
  const runner::debug::DebugStop& stop = session.stop();
  const runner::Cpu& cpu = session.debugger().cpu();
  // The statement's end is the limit here, and INT32_MAX takes the count out of play. Outside a
  // statement the count of 8 decides, or the end of the segment.
  if (stop.statement)
    return disassembleFrom(cpu, stop.registers.cs, stop.statement->begin, stop.statement->end, INT32_MAX,
                           stop.registers.ip);
  return disassembleFrom(cpu, stop.registers.cs, stop.registers.ip, 0x10000, instructionsOutside, stop.registers.ip);
}

// The session is kept by reference and must outlive the view.
CodeView::CodeView(const tui::Rect& bounds, const Session& session) : LineList(bounds), session_(session) { update(); }

void CodeView::update() {
  lines_ = codeLinesAt(session_);
  // Set before the cursor moves, so that the new line is within the count.
  setLineCount(static_cast<int>(lines_.size()));
  for (size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].next) moveCursorTo(static_cast<int>(i));
}

std::string CodeView::lineText(int line) const {
  const CodeLine& c = lines_[static_cast<size_t>(line)];
  char offset[8];
  std::snprintf(offset, sizeof offset, "%04X ", c.offset);
  // Cut or padded to 11 characters, so the disassembly starts at column 18 on every line: 1 for
  // the mark, 5 for the offset, 11 for the bytes and a space.
  std::string bytes = c.bytes.substr(0, bytesWidth);
  bytes.resize(bytesWidth, ' ');
  return std::string(1, c.next ? nextMark : ' ') + offset + bytes + " " + c.text;
}

// The next instruction keeps its colour even under the cursor.
uint8_t CodeView::lineColour(int line, bool cursor) const {
  return lines_[static_cast<size_t>(line)].next ? nextColour : LineList::lineColour(line, cursor);
}

CodeWindow* makeCodeWindow(const tui::Rect& bounds, const Session& session) {
  return new CodeWindow(bounds, std::string(texts::codeTitle), tui::wnNoNumber, tui::WindowPalette::cyan, session);
}

}  // namespace kcdbg
