#include "kcdbg/source_text.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kcdbg {

namespace {

constexpr size_t tabWidth = 8;

std::string shownLine(std::string_view line) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  std::string shown;
  for (char c : line) {
    if (c == '\t')
      shown.append(tabWidth - shown.size() % tabWidth, ' ');
    else
      shown += c;
  }
  return shown;
}

}  // namespace

std::vector<std::string> splitSourceLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t begin = 0;
  for (size_t lf = bytes.find('\n'); lf != std::string::npos; lf = bytes.find('\n', begin)) {
    lines.push_back(shownLine(std::string_view(bytes).substr(begin, lf - begin)));
    begin = lf + 1;
  }
  if (begin < bytes.size()) lines.push_back(shownLine(std::string_view(bytes).substr(begin)));
  return lines;
}

// Only a regular file is read: a directory named as the source would throw
// from the read, a FIFO would block. kc refuses both, so its error says why.
std::vector<std::string> sourceLines(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return {};
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  if (in) bytes << in.rdbuf();
  return splitSourceLines(bytes.str());
}

}  // namespace kcdbg
