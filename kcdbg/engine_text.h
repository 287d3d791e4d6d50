// The debugger's texts filled in, and the stepping engine's reasons said
// in the debugger's words.
#pragma once
#include <string>
#include <string_view>

namespace kcdbg {

// The text with its first "%s" replaced by value (taken as it stands).
std::string withValue(std::string_view text, std::string_view value);
// Two "%s" in turn.
std::string withValues(std::string_view text, std::string_view first, std::string_view second);
// The engine's English reason as the debugger shows it; one it does not know stays as it is.
std::string shownEngineText(const std::string& reason);

}  // namespace kcdbg
