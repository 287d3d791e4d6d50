// A program's files for the protocol tests: written in a directory of their
// own, named by URI, and compiled there by the kc program as a user would.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "tests/support/test_files.h"

namespace kclstest {

// Mazowia bytes with CR LF, by file name.
using Files = std::map<std::string, std::string>;

class ProgramFiles {
public:
  explicit ProgramFiles(const Files& files);
  std::string path(const std::string& name) const { return (dir_.path() / name).string(); }
  std::string uri(const std::string& name) const { return "file://" + path(name); }
  // kc's standard-error lines for `kc PATH-OF-name`, run in the directory.
  std::vector<std::string> kcDiagnostics(const std::string& name) const;

private:
  kolcantest::TempDirectory dir_{"kcls-test"};
};

// The text an editor shows for Mazowia bytes with CR LF: UTF-8, LF.
std::string editorText(const std::string& bytes);

}  // namespace kclstest
