// Start-up of kcedit to its first full screen, in a real pseudo-terminal:
// from the fork until the status line's last item has been written, which
// the program draws as the bottom row of its first frame. The floor, a bare
// ncursesw program drawing the same rows, runs in turn with it, so that
// both see the same machine at the same time.
// Usage: kcedit_startup_bench [path-to-kcedit] [runs] [path-to-floor]
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string besideThisProgram(const char* name) {
    return (std::filesystem::canonical("/proc/self/exe").parent_path() / name).string();
}

// Answers the cursor shape request as xterm does: a program that waits for
// the answer at its end would otherwise idle there, and the next start
// would find a cooler machine than after a program that ends at once.
void answerShapeRequest(int master, const std::string& seen, bool& answered) {
    constexpr char request[] = "\x1BP$q q\x1B\\";
    constexpr char answer[] = "\x1BP1$r2 q\x1B\\";
    if (answered || seen.find(request) == std::string::npos) return;
    answered = write(master, answer, sizeof answer - 1) > 0;
}

// Milliseconds until "Koniec" appears in the output, or a negative value.
double oneStart(const std::string& program) {
    winsize size{25, 80, 0, 0};
    int master = -1;
    Clock::time_point started = Clock::now();
    pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) return -1;
    if (pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        setenv("LANG", "C.UTF-8", 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    std::string seen;
    bool answered = false;
    double elapsed = -1;
    char buffer[65536];
    while (elapsed < 0) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 5000) <= 0) break;
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) break;
        seen.append(buffer, static_cast<std::size_t>(n));
        answerShapeRequest(master, seen, answered);
        if (seen.find("Koniec") != std::string::npos)
            elapsed = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    }
    kill(pid, SIGTERM);
    // keep reading so the child never blocks on a full terminal while it ends
    for (pollfd p{master, POLLIN, 0}; poll(&p, 1, 200) > 0 && read(master, buffer, sizeof buffer) > 0;) {
    }
    waitpid(pid, nullptr, 0);
    close(master);
    return elapsed;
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
    auto given = [&](int i, const char* fallback) {
        return argc > i ? std::filesystem::absolute(argv[i]).string() : besideThisProgram(fallback);
    };
    Timed timed[] = {{"kcedit", given(1, "kcedit"), {}}, {"ncurses", given(3, "kcedit_startup_floor"), {}}};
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
