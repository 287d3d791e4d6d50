/*
 * Starts the editor on the console and returns the outcome as the exit status.
 */
#include "kcedit/ide_app.h"
#include "tui/app/run_on_console.h"

int main() { return tui::runOnConsole<kcedit::IdeApp>("kcedit"); }
