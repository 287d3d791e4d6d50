#include "kcdbg/source_text.h"

#include <fstream>
#include <iterator>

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

std::vector<std::string> sourceLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return splitSourceLines(std::string(std::istreambuf_iterator<char>(in), {}));
}

}  // namespace kcdbg
