// The debugger's own command numbers.
#pragma once
#include <cstdint>

namespace kcdbg {

// DebuggerApp handles these in two switches: 120 to 125, 131 and 132 in runCommand, the others in
// editCommand. Each number must be used once: a repeat within one switch does not compile, and one
// across the two would end in runCommand, which is asked first.
inline constexpr uint16_t cmStepInto = 120;
inline constexpr uint16_t cmStepOver = 121;
inline constexpr uint16_t cmRunToCursor = 122;
inline constexpr uint16_t cmRun = 123;
inline constexpr uint16_t cmStepInstruction = 124;
inline constexpr uint16_t cmRestart = 125;
inline constexpr uint16_t cmToggleBreakpoint = 126;
inline constexpr uint16_t cmConditionalBreakpoint = 127;
inline constexpr uint16_t cmClearBreakpoints = 128;
inline constexpr uint16_t cmWatchVariable = 129;
inline constexpr uint16_t cmEditVariable = 130;
inline constexpr uint16_t cmUserScreen = 131;
inline constexpr uint16_t cmSendCtrlC = 132;
inline constexpr uint16_t cmShowSource = 133;
inline constexpr uint16_t cmShowRegisters = 134;
inline constexpr uint16_t cmShowVariables = 135;
inline constexpr uint16_t cmShowCode = 136;
inline constexpr uint16_t cmAbout = 137;
// Posted at the start: kc's message over the first screen.
inline constexpr uint16_t cmCompileError = 138;

}  // namespace kcdbg
