// Running a child program while the interface is suspended: no shell in
// between, the child with default signal handling, this process ignoring
// Ctrl-C and Ctrl-\ while it waits.
#pragma once
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace tui {

struct ChildResult {
    enum class Kind { exited, killed, noMemory, cannotStart };
    Kind kind = Kind::cannotStart;
    int code = 0;  // exit status, or the signal that ended the child
    bool succeeded() const { return kind == Kind::exited && code == 0; }
};

// Called with the child's id each time a signal interrupts the wait.
using ChildWaitInterrupted = std::function<void(pid_t child)>;

// `program` is looked up in PATH when it holds no slash. A start that fails
// is told apart from a child that fails.
ChildResult runChild(const std::string& program, const std::vector<std::string>& arguments,
                     const ChildWaitInterrupted& interrupted = {});

// Ends a running child, what it started in its own process group, and the
// terminal's foreground group (the job an interactive shell runs there):
// hang-up first, then, after a short wait, a kill.
void endChild(pid_t child);

// The shell of COMSPEC, else SHELL, else /bin/sh.
std::string shellProgram();

}  // namespace tui
