// kcrun started as a process, as a user starts it: arguments, standard
// input from bytes, standard output and error caught.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace runnertest {

struct KcrunRun {
  int exitCode = -1;
  std::string out, err;
};

KcrunRun runKcrun(const std::vector<std::string>& args, const std::string& input,
                  const std::filesystem::path& directory);

}  // namespace runnertest
