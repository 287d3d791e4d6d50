// Leaving the interface for a child program and coming back: the shell, and
// the same suspend and resume for any program an application runs.
#pragma once
#include <string>
#include <vector>

#include "tui/stddlg/childprocess.h"

namespace tui {

// Suspends the program's screen and input, prints `message` (when not
// empty) on the plain screen, runs the child and waits for it, then resumes
// and redraws everything.
ChildResult runSuspended(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& message = {});

// The shell of COMSPEC, else SHELL, else /bin/sh, after the message.
ChildResult runShell(const std::string& message);

}  // namespace tui
