// Where the compiler is found and what its run means to the user.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tui/app/child_process.h"

namespace kcedit {

// "./kc" when the current directory holds one, else the kc beside this
// editor's own executable.
std::string compilerPath();

// The compile target as the only argument; none when it is empty.
std::vector<std::string> compilerArguments(const std::string& target);

// The message box text for a finished run, or nothing when it succeeded.
std::optional<std::string_view> compileReport(const tui::ChildResult& result);
// The text for a child that could not be started, or nothing when it ran.
std::optional<std::string_view> startReport(const tui::ChildResult& result);

}  // namespace kcedit
