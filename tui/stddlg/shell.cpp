/*
 * Hands the terminal to a child program between suspend and resume, and runs the child just the
 * same when there is no application.
 */
#include "tui/stddlg/shell.h"

#include <cstdio>

#include "tui/program.h"

namespace tui {

ChildResult runSuspended(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& message) {
    Program* app = Program::application();
    if (app) app->suspend();
    if (!message.empty()) {
        std::fputs(message.c_str(), stdout);
        std::fputs("\n", stdout);
        // Flushed before the child starts, or the message could appear after the child's own
        // output.
        std::fflush(stdout);
    }
    ChildResult result = runChild(program, arguments);
    if (app) app->resume();
    return result;
}

ChildResult runShell(const std::string& message) { return runSuspended(shellProgram(), {}, message); }

}  // namespace tui
