// DOS-style name resolution on a case-sensitive host. A name is used exactly
// as written when it exists; otherwise "\" also separates directories and each
// missing component is matched case-insensitively (ASCII and Mazowia letters).
#pragma once
#include <optional>
#include <string>

namespace common {

// The host path of an existing file or directory the name refers to, or
// nothing when no such entry exists (or the name holds a NUL byte).
std::optional<std::string> resolveExistingPath(const std::string& name);

// The host path for a file to be created: the directory part is resolved as
// above, the last component is kept exactly as written.
std::string resolveCreatePath(const std::string& name);

// True when a and b are equal ignoring the case of ASCII and Mazowia letters.
bool namesEqualIgnoringCase(const std::string& a, const std::string& b);

}  // namespace common
