/*
 * Writes a test's files byte for byte into a temporary directory, runs kc there through the shell
 * to collect its error lines, and turns file bytes into an editor's text.
 */
#include "tests/kcls/program_files.h"

#include <cstdlib>
#include <sstream>

#include "kcls/kc_bytes.h"

namespace kclstest {

ProgramFiles::ProgramFiles(const Files& files) {
  for (const auto& [name, bytes] : files) kolcantest::writeWholeFile(dir_.path() / name, bytes);
}

std::vector<std::string> ProgramFiles::kcDiagnostics(const std::string& name) const {
  const std::string errors = (dir_.path() / "kc-stderr.txt").string();
  const std::string command =
      "cd '" + dir_.path().string() + "' && " KC_PATH " '" + path(name) + "' >/dev/null 2>'" + errors + "'";
  // The status is set aside because the lines kc wrote to the error file are the result.
  [[maybe_unused]] const int status = std::system(command.c_str());
  std::istringstream text(kolcantest::readWholeFile(errors));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

std::string editorText(const std::string& bytes) {
  std::string lf;
  // Drops a CR only before LF, so a lone CR stays.
  for (size_t at = 0; at < bytes.size(); ++at)
    if (!(bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n')) lf += bytes[at];
  return kcls::mazowiaToUtf8(lf);
}

}  // namespace kclstest
