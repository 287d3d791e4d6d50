// DOS's programs: the one kcrun runs and the .COM children 4Bh starts in
// free memory, each with its PSP; how each ended, for 4Dh.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runner/machine/memory_map.h"
#include "runner/machine/registers.h"

namespace runner {

class Dos;

// How a program ended, as 4Dh gives it in AH.
enum class EndKind : uint8_t { normal = 0, resident = 3 };

struct Processes {
  // A parent waiting for its child: where it goes on, and its own DOS state.
  struct Parent {
    Registers registers;
    uint16_t psp, dtaSegment, dtaOffset;
  };
  uint16_t psp = programSegment;  // the running program's
  std::vector<Parent> parents;    // the innermost last
  uint16_t lastEnd = 0;           // AL the exit code, AH the EndKind
};

// Ends the running program: a child's parent goes on after its 4Bh, the
// first program ends the run. keep: the paragraphs a resident program keeps.
void endProgram(Dos& dos, uint8_t code, EndKind kind, uint16_t keep = 0);
// 4Bh 00h: loads the .COM named and runs it; a DOS error when it cannot.
std::optional<uint16_t> startChild(Dos& dos, const std::string& name);

void terminate(Dos& dos);        // 00h
void keepResident(Dos& dos);     // 31h
void exitWithCode(Dos& dos);     // 4Ch
void exitCodeOfChild(Dos& dos);  // 4Dh
void currentProcess(Dos& dos);   // 51h, 62h

}  // namespace runner
