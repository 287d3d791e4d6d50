// Where the compiler is found and what its run means to the user.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tui/app/child_process.h"

namespace kcedit {

// The directory searched first for kc: this editor's own when empty. The
// tests stand a stub compiler in for the real one by setting it.
extern std::string compilerHome;

// The kc of compilerHome, else of this editor's directory, else the first
// on PATH; never one of the current directory (a project from elsewhere
// could ship one), so empty and relative PATH entries are skipped. Empty
// when there is none: its start fails.
std::string compilerPath();
// The same from the given directory and PATH value (may be null).
std::string compilerPath(const std::string& editorDirectory, const char* searchPath);

// The compile target as the only argument; none when it is empty.
std::vector<std::string> compilerArguments(const std::string& target);

// The message box text for a finished run, or nothing when it succeeded.
std::optional<std::string_view> compileReport(const tui::ChildResult& result);
// The text for a child that could not be started, or nothing when it ran.
std::optional<std::string_view> startReport(const tui::ChildResult& result);

}  // namespace kcedit
