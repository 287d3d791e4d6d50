// Running a child program while the interface is suspended: no shell in
// between, the child with default signal handling, this process ignoring
// Ctrl-C and Ctrl-\ while it waits.
#pragma once
#include <string>
#include <vector>

namespace tui {

struct ChildResult {
    enum class Kind { exited, killed, noMemory, cannotStart };
    Kind kind = Kind::cannotStart;
    int code = 0;  // exit status, or the signal that ended the child
    bool succeeded() const { return kind == Kind::exited && code == 0; }
};

// `program` is looked up in PATH when it holds no slash. A start that fails
// is told apart from a child that fails.
ChildResult runChild(const std::string& program, const std::vector<std::string>& arguments);

// The shell of COMSPEC, else SHELL, else /bin/sh.
std::string shellProgram();

}  // namespace tui
