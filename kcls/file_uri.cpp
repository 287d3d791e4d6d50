/*
 * Turns file URIs into host paths and back, one byte at a time, with no look at the bytes'
 * encoding. pathOfUri only decodes and leaves "." and ".." in place, while uriOfPath normalises
 * the path before it escapes it. A URI that goes through both may therefore come back spelled
 * differently.
 */
#include "kcls/file_uri.h"

#include <filesystem>

namespace kcls {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool keptAsIs(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~' || c == '/';
}

}  // namespace

std::optional<std::string> pathOfUri(std::string_view uri) {
  constexpr std::string_view scheme = "file://";
  if (uri.substr(0, scheme.size()) != scheme) return std::nullopt;
  uri.remove_prefix(scheme.size());
  if (uri.substr(0, 9) == "localhost") uri.remove_prefix(9);
  // Whatever follows the authority must start with a slash, which also turns away other hosts,
  // "localhostx" among them.
  if (uri.empty() || uri[0] != '/') return std::nullopt;
  std::string path;
  for (size_t at = 0; at < uri.size(); ++at) {
    // A percent sign without two hex digits after it stays as it is: "%4" is kept, while "%41"
    // gives 4 * 16 + 1 = 65, the letter A.
    if (uri[at] == '%' && at + 2 < uri.size() && hexValue(uri[at + 1]) >= 0 && hexValue(uri[at + 2]) >= 0) {
      path += static_cast<char>(hexValue(uri[at + 1]) << 4 | hexValue(uri[at + 2]));
      at += 2;
    } else if (uri[at] == '?' || uri[at] == '#') {
      break;
    } else {
      path += uri[at];
    }
  }
  // An escaped zero byte would end the path early in system calls, so such a URI names no path.
  if (path.find('\0') != std::string::npos) return std::nullopt;
  return path;
}

std::string normalPath(const std::string& path) { return std::filesystem::path(path).lexically_normal().string(); }

std::string uriOfPath(const std::string& path) {
  constexpr char digits[] = "0123456789ABCDEF";
  std::string uri = "file://";
  // Unsigned bytes keep the shift below within 0 to 15: C5h picks digits 12 and 5 and gives "%C5".
  for (unsigned char c : normalPath(path)) {
    if (keptAsIs(c)) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += digits[c >> 4];
      uri += digits[c & 0xF];
    }
  }
  return uri;
}

}  // namespace kcls
