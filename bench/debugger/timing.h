// Ways of running the same program, timed in turns so that each sees the
// machine in the same state, and the figures printed of them.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace kcdbgbench {

struct Way {
  const char* name;
  std::function<double()> run;  // seconds; negative when the run went wrong
  double target = 0;            // the speed wanted as a share of the first way's (0: none)
  std::vector<double> seconds{};
};

// Every way runs times, in turns; false at the first run that went wrong, said on standard error.
bool timeInTurns(std::vector<Way>& ways, int runs, const char* benchmark);

// Each way's spread, and every way after the first as a share of its speed.
void printAgainstFirst(const std::vector<Way>& ways);

// Values sorted, with the figures the benchmarks print of them.
struct Spread {
  explicit Spread(std::vector<double> values);
  double at(double fraction) const;  // 0 min, 0.5 median, 1 max
  std::string text(const char* unit) const;
  std::vector<double> sorted;
};

}  // namespace kcdbgbench
