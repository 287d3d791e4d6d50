// Where the compiler is found and what its run means to the user.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tui/app/child_process.h"

namespace kcedit {

// The directory of this editor's executable, or "" when it cannot be told.
std::string editorDirectory();

// The kc of editorDirectory, else the first on searchPath (PATH's value,
// may be null); never one of the current directory (a project from
// elsewhere could ship one), so empty and relative PATH entries are
// skipped. Empty when there is none: its start fails.
std::string compilerPath(const std::string& editorDirectory, const char* searchPath);

// The compile target as the only argument; none when it is empty.
std::vector<std::string> compilerArguments(const std::string& target);

// The message box text for a finished run, or nothing when it succeeded.
std::optional<std::string_view> compileReport(const tui::ChildResult& result);
// The text for a child that could not be started, or nothing when it ran.
std::optional<std::string_view> startReport(const tui::ChildResult& result);

}  // namespace kcedit
