// kcrun: runs a DOS .COM program in the terminal, a pipe or a script.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>

#include "common/process_start.h"
#include "runner/dos/computer.h"
#include "runner/host/line_host.h"
#include "runner/host/screen_dump.h"
#include "runner/host/terminal_screen.h"
#include "runner/kcrun/exit_codes.h"
#include "runner/kcrun/run_options.h"

namespace {

using namespace runner;

// Loads the file at path into program, or returns false with the reason in why. Being a plain
// stat, the first check follows symbolic links, so a link to a program is accepted. Type and size
// are checked before the file is opened: a named pipe could block the open, and an oversized file
// is turned away unread.
bool readProgram(const std::string& path, std::vector<uint8_t>& program, std::string& why) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    why = std::strerror(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    why = S_ISDIR(st.st_mode) ? "it is a directory" : "it is not a regular file";
    return false;
  }
  // An empty string from checkProgramSize means the size is accepted; other text is the reason the
  // user sees.
  why = Machine::checkProgramSize(static_cast<size_t>(st.st_size));
  if (!why.empty()) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "it cannot be read";
    return false;
  }
  program.assign(std::istreambuf_iterator<char>(in), {});
  why = Machine::checkProgramSize(program.size());  // it may have changed meanwhile
  return why.empty();
}

// Only Stop::exited passes on the program's own code; the other stops map to kcrun's constants.
// There is no default case, so a Stop value without a case also leaves the switch and gives
// exitFault.
int exitCodeOf(const Outcome& outcome) {
  switch (outcome.stop) {
  case Stop::exited: return outcome.exitCode;
  case Stop::divideOverflow: return exitDivideOverflow;
  case Stop::breakAbort: return exitBreak;
  case Stop::fault: return exitFault;
  case Stop::inputEnded: return exitInputEnded;
  case Stop::userStop: return exitUserStop;
  case Stop::instructionLimit: return exitInstructionLimit;
  case Stop::waitingForKey:  // kcrun's host blocks and sets no breakpoint: a run never returns so
  case Stop::paused: break;
  }
  return exitFault;
}

// Runs one program from loading to exit code. The file is read first, so a bad path is reported
// before any terminal object exists. Output, input and screen are declared in that order because
// each later one is built on the earlier ones, and they are destroyed in reverse.
int runProgram(const KcrunOptions& options, bool stdoutClosed) {
  std::vector<uint8_t> program;
  std::string why;
  if (!readProgram(options.program, program, why)) {
    std::fprintf(stderr, "kcrun: %s cannot be run: %s\n", options.program.c_str(), why.c_str());
    return exitCannotRun;
  }
  RealClock clock(options.ticks);
  StreamOutput output(options.text, stdoutClosed);
  StreamInput input(output, options.text);
  TerminalScreen screen(input, output);
  TraceObserver trace;
  InstructionTrace instructions;
  // The one TerminalScreen serves as screen, input and mouse, so keys and mouse reports come from
  // the same terminal reading. The trace pointers stay null unless their options were given.
  Host host{clock,
            screen,
            output,
            screen,
            &screen,
            nullptr,
            options.trace ? &trace : nullptr,
            options.traceInstructions ? &instructions : nullptr};
  if (isatty(STDIN_FILENO)) watchInterruptKey();
  Computer machine(host, options.root, {options.arguments, options.maxInstructions, true});
  Outcome outcome = machine.run(program);
  // This must come before the messages below: it gives the terminal back, so they land on the
  // normal screen and not on the alternate one, which vanishes.
  screen.finish(machine.video());
  output.finish();
  if (outcome.stop != Stop::exited) {
    std::fprintf(stderr, "kcrun: %s\n", outcome.message.c_str());
    if (outcome.stop == Stop::fault) std::fprintf(stderr, "kcrun: %s\n", describeRegisters(outcome.registers).c_str());
  }
  // A dump that cannot be written is only reported; the exit code still tells how the program
  // ended.
  if (!options.dumpScreen.empty() && !writeScreenDump(options.dumpScreen, machine.video().textPage())) {
    std::fprintf(stderr, "kcrun: cannot write the screen to %s\n", options.dumpScreen.c_str());
  }
  return exitCodeOf(outcome);
}

int runKcrun(int argc, char** argv, bool stdoutClosed) {
  signal(SIGPIPE, SIG_IGN);  // a reader that went away is a write with nowhere to go
  KcrunOptions options;
  std::string error;
  if (!parseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::fprintf(stderr, "kcrun: %s\nTry 'kcrun --help'.\n", error.c_str());
    return exitUsage;
  }
  if (options.help) {
    std::fputs(helpText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("kcrun %s\n", KOLCAN_VERSION);
    return 0;
  }
  return runProgram(options, stdoutClosed);
}

}  // namespace

// No exception leaves main: running out of memory is a message and a code like any failure.
int main(int argc, char** argv) {
  // F_GETFD fails on a descriptor that is not open, as after ">&-" in a shell.
  const bool stdoutClosed = fcntl(STDOUT_FILENO, F_GETFD) == -1;  // before /dev/null takes its place
  common::prepareProcess();
  try {
    return runKcrun(argc, argv, stdoutClosed);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kcrun: %s\n", e.what());
    return exitFault;
  }
}
