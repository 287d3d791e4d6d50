#include <cstdio>

#include "runner/machine.h"
#include "runner/services.h"

namespace runner {

namespace {

void divideOverflow(Machine& m) {
  m.console().write(2, "Divide overflow\r\n");
  m.end(Stop::divideOverflow, 0, "the program was ended by a divide overflow at " + m.serviceAddress());
}

void defaultReturn(Machine&) {}                              // INT 3 and the hooks DOS leaves empty
void endWithoutCode(Machine& m) { m.end(Stop::exited, 0); }  // INT 20h
void defaultBreak(Machine& m) { m.end(Stop::breakAbort, 0, "the program was ended by Ctrl-C"); }
void equipment(Machine& m) { m.cpu().set(Reg::ax, m.cpu().peekWord(0x410)); }
void memorySize(Machine& m) { m.cpu().set(Reg::ax, 640); }
void criticalError(Machine& m) { m.cpu().set(Reg::ax, (m.cpu().get(Reg::ax) & 0xFF00) | 3); }  // fail the call

constexpr ServiceFunction interrupts[] = {
    // clang-format off
    {0x00, divideOverflow}, {0x01, defaultReturn}, {0x03, defaultReturn}, {0x04, defaultReturn},
    {0x10, serveVideo},     {0x11, equipment},     {0x12, memorySize},    {0x15, serveSystem},
    {0x16, serveKeyboard},  {0x1A, serveClock},    {0x1C, defaultReturn}, {0x20, endWithoutCode},
    {0x21, serveDos},       {0x23, defaultBreak},  {0x24, criticalError}, {0x28, defaultReturn},
    {0x33, serveMouse},
    // clang-format on
};

}  // namespace

uint16_t reg(Machine& machine, Reg r) { return machine.cpu().get(r); }

bool serveFrom(Machine& machine, std::span<const ServiceFunction> table, uint8_t number) {
  for (const auto& entry : table) {
    if (entry.number == number) {
      entry.serve(machine);
      return true;
    }
  }
  return false;
}

void serveInterrupt(Machine& machine, uint8_t number) {
  if (!serveFrom(machine, interrupts, number)) machine.fault("INT " + hex2(number) + " is not served");
}

}  // namespace runner
