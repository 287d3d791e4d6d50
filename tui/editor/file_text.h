// Naming and reading the files that editors hold.
#pragma once
#include <cstddef>
#include <string>

namespace tui {

inline constexpr std::size_t maxPathLength = 255;

// The name made absolute against the current directory, with "." and ".."
// taken out; "" when the result is longer than maxPathLength (never cut).
std::string fullPathOf(const std::string& name);

// The parts of a path around its last slash: the directory ("." when there
// is none, "/" for the root) and the name after it.
std::string directoryOf(const std::string& path);
std::string baseNameOf(const std::string& path);
// name inside directory; a name from the root stays as it is.
std::string joinPath(const std::string& directory, const std::string& name);

enum class LoadResult { loaded, unreadable, tooLarge };

// Reads a regular file of at most `limit` bytes, byte for byte.
LoadResult loadTextFile(const std::string& path, std::size_t limit, std::string& bytes);

}  // namespace tui
