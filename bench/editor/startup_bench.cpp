// Start-up of kcedit to its first full screen, in a real pseudo-terminal:
// from the fork until the status line's last item has been written, which
// the program draws as the bottom row of its first frame.
// Usage: kcedit_startup_bench [path-to-kcedit] [runs]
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
    double elapsed = -1;
    char buffer[65536];
    while (elapsed < 0) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 5000) <= 0) break;
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) break;
        seen.append(buffer, static_cast<std::size_t>(n));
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

}  // namespace

int main(int argc, char** argv) {
    std::string program = argc > 1 ? std::filesystem::absolute(argv[1]).string() : besideThisProgram("kcedit");
    int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 30;
    std::string directory = std::filesystem::temp_directory_path() / "kcedit_startup_bench";
    std::filesystem::create_directories(directory);
    std::filesystem::current_path(directory);  // SIGTERM may leave an emergency copy: never in the tree
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        double ms = oneStart(program);
        if (ms < 0) {
            std::fprintf(stderr, "kcedit (%s) showed no full screen\n", program.c_str());
            std::filesystem::remove_all(directory);
            return 1;
        }
        times.push_back(ms);
    }
    std::filesystem::remove_all(directory);
    std::sort(times.begin(), times.end());
    double mean = 0;
    for (double t : times) mean += t / static_cast<double>(times.size());
    std::printf(
        "kcedit start-up to first full screen, %d runs: min %.2f ms, median %.2f ms, mean %.2f ms, max %.2f ms\n", runs,
        times.front(), times[times.size() / 2], mean, times.back());
    return 0;
}
