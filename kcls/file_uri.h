// file: URIs and the host paths they name, byte for byte.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace kcls {

// The path of a file:// URI with an empty or "localhost" authority; none
// for any other URI.
std::optional<std::string> pathOfUri(std::string_view uri);
// The URI of an absolute path, "." and ".." taken out.
std::string uriOfPath(const std::string& path);
// A path with "." and ".." taken out, as documents and compiles are matched.
std::string normalPath(const std::string& path);

}  // namespace kcls
