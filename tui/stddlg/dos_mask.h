// File masks matched as DOS matches them: name and extension apart, "*" and
// "?" as wildcards, letters compared without case.
#pragma once
#include <string>

namespace tui {

bool hasWildcards(const std::string& name);
bool matchesMask(const std::string& fileName, const std::string& mask);
// The extension of a mask without wildcards in it ("*.KCI" gives ".KCI"), or "".
std::string maskExtension(const std::string& mask);

}  // namespace tui
