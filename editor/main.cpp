/*
 * Prepares the process, opens the console terminal and runs the editor on it, or prints the reason
 * and returns 1.
 */
#include <cstdio>
#include <string>

#include "common/process_start.h"
#include "editor/ide_app.h"

int main() {
    common::prepareProcess();
    std::string error;
    auto terminal = tui::openConsoleTerminal(error);
    if (!terminal) {
        std::fprintf(stderr, "kcedit: %s\n", error.c_str());
        return 1;
    }
    kcedit::IdeApp app(std::move(terminal));
    app.run();
    return 0;
}
