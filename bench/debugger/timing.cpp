/*
 * Times each way once per round, keeps the seconds in the ways themselves, then sorts them into
 * spreads and prints each median against the first way's. Printing needs at least one way and one
 * timing in each, so it has to follow a timing that returned true.
 */
#include "timing.h"

#include <algorithm>
#include <cstdio>

namespace kcdbgbench {

bool timeInTurns(std::vector<Way>& ways, int runs, const char* benchmark) {
  for (int i = 0; i < runs; ++i)
    for (Way& w : ways) {
      const double s = w.run();
      if (s < 0) {
        std::fprintf(stderr, "%s: %s did not run to the program's end\n", benchmark, w.name);
        return false;
      }
      w.seconds.push_back(s);
    }
  return true;
}

void printAgainstFirst(const std::vector<Way>& ways) {
  const double first = Spread(ways.front().seconds).at(0.5);
  for (const Way& w : ways) {
    const Spread spread(w.seconds);
    std::printf("%-36s %s", w.name, spread.text("s").c_str());
    if (&w != &ways.front()) {
      // Less time is more speed, so the first median is the numerator: 2 s against 4 s gives
      // 0.50x.
      const double ratio = first / spread.at(0.5);
      std::printf("; %.2fx the speed of %s", ratio, ways.front().name);
      if (w.target > 0) std::printf(" (target >= %.1fx: %s)", w.target, ratio >= w.target ? "met" : "missed");
    }
    std::printf("\n");
  }
}

Spread::Spread(std::vector<double> values) : sorted(std::move(values)) { std::sort(sorted.begin(), sorted.end()); }

double Spread::at(double fraction) const {
  // Nearest rank, halves upwards: of 4 values, 0.5 gives 0.5 * 3 + 0.5 = 2, the upper middle one.
  return sorted[static_cast<size_t>(fraction * static_cast<double>(sorted.size() - 1) + 0.5)];
}

std::string Spread::text(const char* unit) const {
  char line[200];
  std::snprintf(line, sizeof line, "%zu runs: min %.3f, quartile %.3f, median %.3f, quartile %.3f, max %.3f %s",
                sorted.size(), at(0), at(0.25), at(0.5), at(0.75), at(1), unit);
  return line;
}

}  // namespace kcdbgbench
