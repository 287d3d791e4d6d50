// DOS: the console, files and directories of drive C:, memory blocks, the
// DTA and the program's end (INT 20h, 21h), and the handlers DOS installs
// (divide overflow, Ctrl-C, critical error), offered in the machine's table.
#pragma once
#include <cstdint>
#include <string>

#include "runner/bios/bios.h"
#include "runner/dos/console.h"
#include "runner/dos/dos_files.h"
#include "runner/dos/dos_memory.h"
#include "runner/dos/dos_process.h"
#include "runner/dos/file_search.h"
#include "runner/machine/machine.h"

namespace runner {

class Dos : public ServiceLayer {
public:
  // root: the host directory that is drive C:.
  Dos(Machine& machine, Bios& bios, const std::string& root);

  DosFiles& files() { return files_; }
  DosMemory& memory() { return memory_; }
  FileSearch& search() { return search_; }
  Console& console() { return console_; }
  uint32_t dta() const { return linearOf(dtaSegment_, dtaOffset_); }
  uint16_t dtaSegment() const { return dtaSegment_; }
  uint16_t dtaOffset() const { return dtaOffset_; }
  void setDta(uint16_t segment, uint16_t offset) {
    dtaSegment_ = segment;
    dtaOffset_ = offset;
  }
  Processes& processes() { return processes_; }
  const std::string& root() const { return root_; }
  bool breakChecking() const { return breakChecking_; }
  void setBreakChecking(bool on) { breakChecking_ = on; }

  void load() override { setDta(programSegment, 0x80); }

private:
  DosFiles files_;
  DosMemory memory_;
  FileSearch search_;
  Console console_;
  uint16_t dtaSegment_ = 0, dtaOffset_ = 0;
  Processes processes_;
  std::string root_;
  bool breakChecking_ = false;
};

// INT 21h: the function in AH.
void serveDos(Dos& dos);

}  // namespace runner
