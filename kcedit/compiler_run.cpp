/*
 * Finds the kc program and turns the result of a child process into a message. The search tries
 * the editor's own directory first and then PATH, and an empty path means that neither had it.
 * compileReport uses startReport to tell a child that never started from one that ran and failed.
 */
#include "kcedit/compiler_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "kcedit/texts.h"
#include "tui/controls/polish_words.h"
#include "tui/textedit/file_text.h"

namespace kcedit {

namespace {

constexpr const char* compilerName = "kc";

// A regular file this process may run.
bool isProgram(const std::string& path) {
    // Directories can pass the X_OK test too, so the file type is checked as well. stat follows
    // symbolic links, so a link to a regular file counts.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The first kc in an absolute entry of a PATH value, or "".
std::string compilerOnPath(std::string_view searchPath) {
    while (!searchPath.empty()) {
        std::size_t colon = searchPath.find(':');
        // Without a colon the entry is the whole rest. "/usr/bin::bin:/opt" tries /usr/bin/kc,
        // skips the empty entry and "bin", then tries /opt/kc.
        std::string_view entry = searchPath.substr(0, colon);
        searchPath = colon == std::string_view::npos ? "" : searchPath.substr(colon + 1);
        if (entry.empty() || entry.front() != '/') continue;  // the current directory in disguise
        std::string candidate = tui::joinPath(std::string(entry), compilerName);
        if (isProgram(candidate)) return candidate;
    }
    return "";
}

}  // namespace

std::string editorDirectory() {
    char buffer[PATH_MAX];
    // readlink writes no terminating zero, so the string below is built from the returned length.
    ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return "";  // never ".": that would be the current directory
    return tui::directoryOf(std::string(buffer, static_cast<std::size_t>(length)));
}

std::string compilerPath(const std::string& editorDirectory, const char* searchPath) {
    if (!editorDirectory.empty()) {
        std::string beside = tui::joinPath(editorDirectory, compilerName);
        if (isProgram(beside)) return beside;
    }
    // A null PATH becomes an empty one here, since a string_view must not be made from a null
    // pointer.
    return compilerOnPath(searchPath ? searchPath : "");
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
    case tui::ChildResult::Kind::noMemory: return tui::polish::outOfMemory;
    case tui::ChildResult::Kind::cannotStart: return texts::startFailed;
    default: return std::nullopt;
    }
}

}  // namespace kcedit
