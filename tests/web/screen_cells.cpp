// Runs a .COM as kcrun does, then writes the text page as video memory
// holds it: 2000 cells of a character byte and an attribute byte. kcrun's
// --dump-screen shows the characters only; the browser tests compare the
// page's colours with these, running both in the same pseudo-terminal.
//   web_screen_cells [--max-instructions N] PROGRAM.COM CELLS  < input
// Exit code: 0 once the cells are written, whatever the program did (kcrun
// tells that); 2 when the tool itself fails.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runner/dos/computer.h"
#include "runner/host/line_host.h"
#include "runner/host/terminal_screen.h"

namespace {

using namespace runner;

struct Arguments {
    uint64_t maxInstructions = 0;
    std::string program, cells;
};

bool parse(int argc, char** argv, Arguments& arguments) {
    int next = 1;
    if (argc > next + 1 && std::string(argv[next]) == "--max-instructions") {
        arguments.maxInstructions = std::strtoull(argv[next + 1], nullptr, 10);
        next += 2;
    }
    if (argc != next + 2) return false;
    arguments.program = argv[next];
    arguments.cells = argv[next + 1];
    return true;
}

bool writeCells(const std::string& path, const std::vector<uint16_t>& cells) {
    std::string bytes;
    for (uint16_t cell : cells) {
        bytes += static_cast<char>(cell & 0xFF);
        bytes += static_cast<char>(cell >> 8);
    }
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    if (!parse(argc, argv, arguments)) {
        std::fputs("usage: web_screen_cells [--max-instructions N] PROGRAM.COM CELLS < input\n", stderr);
        return 2;
    }
    std::ifstream in(arguments.program, std::ios::binary);
    const std::vector<uint8_t> program(std::istreambuf_iterator<char>(in), {});
    if (!in || program.empty()) {
        std::fprintf(stderr, "web_screen_cells: cannot read %s\n", arguments.program.c_str());
        return 2;
    }
    RealClock clock(0);
    StreamOutput output(false, false);
    StreamInput input(output, false);
    TerminalScreen screen(input, output);
    Host host{clock, screen, output, screen, &screen};
    Computer machine(host, ".", {{}, arguments.maxInstructions, true});
    machine.run(program);
    output.finish();
    if (!writeCells(arguments.cells, machine.video().textPage())) {
        std::fprintf(stderr, "web_screen_cells: cannot write %s\n", arguments.cells.c_str());
        return 2;
    }
    return 0;
}
