/*
 * Picks the compiler's executable, builds its arguments and turns the result of a child process
 * into a message or into nothing. Success is tested first, then a failed start, and whatever
 * remains counts as a failed compilation. A caller that cares only whether the child started uses
 * startReport alone.
 */
#include "editor/compiler_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "editor/texts.h"
#include "tui/editor/file_text.h"

namespace kcedit {

namespace {

constexpr const char* compilerName = "kc";

bool isRegularFile(const std::string& path) {
    // stat follows symbolic links, so a link to a regular file counts, while a directory named kc
    // does not.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string ownDirectory() {
    char buffer[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length. On
    // failure the current directory stands in.
    ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return ".";
    return tui::directoryOf(std::string(buffer, static_cast<std::size_t>(length)));
}

}  // namespace

std::string compilerPath() {
    std::string local = std::string("./") + compilerName;
    if (isRegularFile(local)) return local;
    return tui::joinPath(ownDirectory(), compilerName);
}

std::vector<std::string> compilerArguments(const std::string& target) {
    if (target.empty()) return {};
    return {target};
}

std::optional<std::string_view> compileReport(const tui::ChildResult& result) {
    if (result.succeeded()) return std::nullopt;
    if (auto failedStart = startReport(result)) return failedStart;
    return texts::compileFailed;  // an error exit or an abnormal end
}

std::optional<std::string_view> startReport(const tui::ChildResult& result) {
    switch (result.kind) {
    case tui::ChildResult::Kind::noMemory: return texts::outOfMemory;
    case tui::ChildResult::Kind::cannotStart: return texts::startFailed;
    default: return std::nullopt;
    }
}

}  // namespace kcedit
