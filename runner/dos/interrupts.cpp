// The interrupts DOS serves besides INT 21h: its program end, the handlers
// it installs, the hooks it leaves empty.
#include "runner/dos/dos.h"

namespace runner {

namespace {

void divideOverflow(Dos& m) {
  m.console().write(2, "Divide overflow\r\n");
  m.machine().end(Stop::divideOverflow, 0,
                  "the program was ended by a divide overflow at " + m.machine().serviceAddress());
}

void defaultReturn(Dos&) {}                                         // INT 3 and the hooks DOS leaves empty
void endWithoutCode(Dos& m) { endProgram(m, 0, EndKind::normal); }  // INT 20h
void defaultBreak(Dos& m) { m.machine().end(Stop::breakAbort, 0, "the program was ended by Ctrl-C"); }
void criticalError(Dos& m) { m.cpu().set(Reg::ax, (m.cpu().get(Reg::ax) & 0xFF00) | 3); }  // fail the call

// INT 2Fh: an install check (AL 00h) finds nothing installed; other calls
// of the multiplex return as no handler took them.
void multiplex(Dos& m) {
  if ((m.cpu().get(Reg::ax) & 0xFF) == 0) m.cpu().set(Reg::ax, m.cpu().get(Reg::ax) & 0xFF00);
}

// INT 67h: no expanded memory. A program that looks for the driver finds
// no "EMMXXXX0" at the vector's segment (the stubs' segment holds none),
// and one that calls anyway gets 84h, "function not supported".
void noExpandedMemory(Dos& m) { m.cpu().set(Reg::ax, (m.cpu().get(Reg::ax) & 0x00FF) | 0x8400); }

constexpr ServiceFunction<Dos> interrupts[] = {
    // clang-format off
    {0x00, divideOverflow}, {0x01, defaultReturn}, {0x03, defaultReturn}, {0x04, defaultReturn},
    {0x20, endWithoutCode}, {0x21, serveDos},      {0x23, defaultBreak},  {0x24, criticalError},
    {0x28, defaultReturn},  {0x2F, multiplex},     {0x67, noExpandedMemory},
    // clang-format on
};

}  // namespace

Dos::Dos(Machine& machine, Bios& bios, const std::string& root)
    : ServiceLayer(machine),
      files_(root, machine.host().input.redirected(), machine.host().output.redirected()),
      memory_(programSegment, memoryTop),
      console_(machine, bios.keyboard(), bios.video(), files_),
      root_(root) {
  for (const auto& entry : interrupts) machine.offer(entry.number, [this, serve = entry.serve] { serve(*this); });
}

}  // namespace runner
