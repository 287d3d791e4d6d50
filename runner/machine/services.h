// The interrupts served when their vector is still the default: the table
// of interrupts and, per interrupt, the functions offered.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "runner/cpu.h"

namespace runner {

class Machine;

// One row of a table of interrupts or of an interrupt's functions.
struct ServiceFunction {
  uint8_t number;
  void (*serve)(Machine&);
};

// A register of the call being served.
uint16_t reg(Machine& machine, Reg r);

// Serves the row for number; false when the table has none.
bool serveFrom(Machine& machine, std::span<const ServiceFunction> table, uint8_t number);

// Serves INT number; one not offered is a fault naming it.
void serveInterrupt(Machine& machine, uint8_t number);
void serveDos(Machine& machine);
void serveVideo(Machine& machine);
void serveKeyboard(Machine& machine);
void serveMouse(Machine& machine);
void serveClock(Machine& machine);
void serveSystem(Machine& machine);

// The command tail at 80h: a blank and the words joined by blanks, Polish
// letters of UTF-8 as Mazowia bytes, cut to 126 characters, then a CR.
std::string commandTail(const std::vector<std::string>& arguments);

}  // namespace runner
