#include "tui/app/child_process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>

#include "tui/terminal/signal_ignored.h"

extern char** environ;

namespace tui {

namespace {

// Ctrl-C and Ctrl-\ at the terminal are for the child alone.
struct IgnoreInterrupts {
    SignalIgnored interrupt{SIGINT};
    SignalIgnored quit{SIGQUIT};
};

int spawn(pid_t& pid, const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    for (int sig : {SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGPIPE, SIGXFSZ}) sigaddset(&defaults, sig);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    int error = posix_spawnp(&pid, program.c_str(), nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    return error;
}

constexpr int endChildWaitMs = 200;
constexpr int endChildPollMs = 10;

// Who hears the end: the child, its group when it leads one of its own, and
// the terminal's foreground group, where an interactive shell puts the job
// it runs (a hang-up of the terminal would reach that group too). Never our
// own group.
struct ChildGroups {
    pid_t child;
    pid_t groups[2];
};

// The groups as they stand before the end begins, each named once.
ChildGroups groupsOf(pid_t child) {
    ChildGroups g{child, {::getpgid(child), ::tcgetpgrp(STDIN_FILENO)}};
    for (pid_t& group : g.groups)
        if (group == ::getpgrp()) group = -1;
    if (g.groups[1] == g.groups[0]) g.groups[1] = -1;
    return g;
}

// The signal to the child and to each of its groups.
void signalChild(const ChildGroups& g, int signal) {
    ::kill(g.child, signal);
    for (pid_t group : g.groups)
        if (group > 0) ::killpg(group, signal);
}

// Ended, but not yet reaped: its id (and so its group's) cannot be reused yet.
bool hasEnded(pid_t child) {
    siginfo_t info{};
    if (::waitid(P_PID, id_t(child), &info, WEXITED | WNOHANG | WNOWAIT) < 0) return errno == ECHILD;
    return info.si_pid == child;
}

}  // namespace

void endChild(pid_t child) {
    ChildGroups groups = groupsOf(child);
    signalChild(groups, SIGHUP);
    signalChild(groups, SIGCONT);  // a stopped job hears the hang-up too
    for (int waited = 0; waited < endChildWaitMs && !hasEnded(child); waited += endChildPollMs) {
        timespec pause{0, endChildPollMs * 1000000L};
        ::nanosleep(&pause, nullptr);
    }
    signalChild(groups, SIGKILL);  // what ignored the hang-up, and the groups' other jobs
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
}

ChildResult runChild(const std::string& program, const std::vector<std::string>& arguments,
                     const ChildWaitInterrupted& interrupted) {
    ChildResult result;
    IgnoreInterrupts quiet;
    pid_t pid = 0;
    int error = spawn(pid, program, arguments);
    if (error != 0) {
        result.kind = error == ENOMEM || error == EAGAIN ? ChildResult::Kind::noMemory : ChildResult::Kind::cannotStart;
        result.code = error;
        return result;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return result;
        if (interrupted) interrupted(pid);
    }
    if (WIFEXITED(status)) {
        result.kind = ChildResult::Kind::exited;
        result.code = WEXITSTATUS(status);
    } else {
        result.kind = ChildResult::Kind::killed;
        result.code = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    return result;
}

std::string shellProgram() {
    for (const char* variable : {"COMSPEC", "SHELL"})
        if (const char* value = std::getenv(variable); value && *value) return value;
    return "/bin/sh";
}

}  // namespace tui
