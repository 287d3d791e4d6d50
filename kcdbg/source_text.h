// A source file's lines as the source window shows them: split at LF as kc
// counts lines, the CR before it dropped, tabs spread to every 8th column.
#pragma once
#include <string>
#include <vector>

namespace kcdbg {

// Nothing when the file cannot be read.
std::vector<std::string> sourceLines(const std::string& path);
std::vector<std::string> splitSourceLines(const std::string& bytes);

}  // namespace kcdbg
