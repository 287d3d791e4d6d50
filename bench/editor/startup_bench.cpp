// Start-up of kcedit to its first full screen, in a real pseudo-terminal:
// from the fork until the status line's last item has been written, which
// the program draws as the bottom row of its first frame. The floor, a bare
// ncursesw program drawing the same rows, runs in turn with it, so that
// both see the same machine at the same time.
// Usage: kcedit_startup_bench [path-to-kcedit] [runs] [path-to-floor]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/pty_program.h"

namespace {

// Milliseconds until "Koniec" appears in the output, or a negative value.
double oneStart(const std::string& program) {
    bench::PtyProgram running({program});
    bench::Clock::time_point shown;
    if (!running.started() || !running.waitFor("Koniec", std::chrono::seconds(5), shown)) return -1;
    return std::chrono::duration<double, std::milli>(shown - running.startedAt()).count();
}

struct Timed {
    const char* name;
    std::string program;
    std::vector<double> times;
};

// Prints min, median, mean and max; returns the median.
double report(Timed& t) {
    std::sort(t.times.begin(), t.times.end());
    double mean = 0;
    for (double ms : t.times) mean += ms / static_cast<double>(t.times.size());
    double median = t.times[t.times.size() / 2];
    std::printf(
        "%-7s start-up to first full screen, %zu runs: min %.2f ms, median %.2f ms, mean %.2f ms, max %.2f ms\n",
        t.name, t.times.size(), t.times.front(), median, mean, t.times.back());
    return median;
}

}  // namespace

int main(int argc, char** argv) {
    Timed timed[] = {{"kcedit", bench::programPath(argc, argv, 1, "kcedit"), {}},
                     {"ncurses", bench::programPath(argc, argv, 3, "kcedit_startup_floor"), {}}};
    int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 30;
    std::string directory = std::filesystem::temp_directory_path() / "kcedit_startup_bench";
    std::filesystem::create_directories(directory);
    std::filesystem::current_path(directory);  // SIGTERM may leave an emergency copy: never in the tree
    for (int i = 0; i < runs; ++i)
        for (Timed& t : timed) {
            double ms = oneStart(t.program);
            if (ms < 0) {
                std::fprintf(stderr, "%s (%s) showed no full screen\n", t.name, t.program.c_str());
                std::filesystem::remove_all(directory);
                return 1;
            }
            t.times.push_back(ms);
        }
    std::filesystem::remove_all(directory);
    double editorMs = report(timed[0]);
    double floorMs = report(timed[1]);
    std::printf("kcedit / ncurses floor, medians: %.2fx\n", editorMs / floorMs);
    return 0;
}
