// A PC with DOS as kcrun and the tests run it: the machine, its BIOS, the
// mouse driver and DOS, each offering its services in the machine's table.
#pragma once
#include <string>

#include "runner/bios/bios.h"
#include "runner/dos/dos.h"
#include "runner/machine/machine.h"
#include "runner/mouse/mouse_driver.h"

namespace runner {

class Computer {
public:
  // root: the host directory that is drive C:.
  Computer(Host& host, const std::string& root, RunOptions options)
      : machine_(host, std::move(options)),
        bios_(machine_),
        mouse_(machine_, bios_.video()),
        dos_(machine_, bios_, root) {}

  Outcome run(const std::vector<uint8_t>& program) { return machine_.run(program); }
  Outcome resume() { return machine_.resume(); }
  Cpu& cpu() { return machine_.cpu(); }
  Machine& machine() { return machine_; }
  Video& video() { return bios_.video(); }

private:
  Machine machine_;
  Bios bios_;
  MouseService mouse_;
  Dos dos_;
};

}  // namespace runner
