// A program's whole life on the real terminal, for its main: the process
// prepared, the console terminal taken (locale, modes, its signal handlers),
// the application built and run, and the terminal given back. An exception
// that escapes the application still runs its termination hooks (emergency
// copies), restores the terminal and says what happened, ending as an abort
// would; the terminal failing to open is a message and exit code 1.
#pragma once
#include <functional>
#include <memory>

#include "tui/app/program.h"

namespace tui {

using ProgramFactory = std::function<std::unique_ptr<Program>(std::unique_ptr<Terminal>)>;

// `name` prefixes the messages on standard error; returns main's exit code.
int runOnConsole(const char* name, const ProgramFactory& make);

template <class App>
int runOnConsole(const char* name) {
    return runOnConsole(name, [](std::unique_ptr<Terminal> terminal) -> std::unique_ptr<Program> {
        return std::make_unique<App>(std::move(terminal));
    });
}

}  // namespace tui
