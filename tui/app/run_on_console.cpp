#include "tui/app/run_on_console.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "common/process_start.h"

namespace tui {

namespace {

int failed(const char* name, const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", name, why.c_str());
    return 1;
}

// An exception out of the running program: the hooks save what they can,
// and the message comes first among their lines once the screen is back.
// Without a program (it failed to build) the terminal went with it.
int endAfterException(const char* name, Program* app, const std::string& why) {
    if (!app) return failed(name, why);
    std::string line = std::string(name) + ": " + why;
    app->addTerminationHook([line](std::vector<std::string>& report) { report.insert(report.begin(), line); });
    app->terminationRequested(SIGABRT);
    return 128 + SIGABRT;  // not reached: the program exits there
}

}  // namespace

int runOnConsole(const char* name, const ProgramFactory& make) {
    common::prepareProcess();
    std::string error;
    std::unique_ptr<Terminal> terminal = openConsoleTerminal(error);
    if (!terminal) return failed(name, error);
    std::unique_ptr<Program> app;
    try {
        app = make(std::move(terminal));
        app->run();
    } catch (const std::bad_alloc&) {
        return endAfterException(name, app.get(), "not enough memory");
    } catch (const std::exception& e) {
        return endAfterException(name, app.get(), e.what());
    }
    return 0;
}

}  // namespace tui
