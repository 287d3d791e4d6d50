// 4Eh/4Fh: the matches of a search kept between calls, the DTA holding the
// search's number and the found entry as DOS lays it out.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "runner/machine/cpu.h"

namespace runner {

struct FoundEntry {
  std::string name;  // an 8.3 name, upper case
  uint8_t attribute = 0;
  uint16_t time = 0, date = 0;
  uint32_t size = 0;
};

class FileSearch {
public:
  // Starts a search at the DTA; false when nothing matched.
  bool first(Cpu& cpu, uint32_t dta, std::vector<FoundEntry> matches);
  bool next(Cpu& cpu, uint32_t dta);

private:
  void place(Cpu& cpu, uint32_t dta, uint16_t search, uint16_t index);
  std::vector<std::vector<FoundEntry>> searches_;
};

// True for a name DOS could hold: base of 1-8 and extension of 0-3 valid characters.
bool isShortName(const std::string& name);
// True when the 8.3 name matches the DOS pattern with * and ?.
bool matchesPattern(const std::string& name, const std::string& pattern);

}  // namespace runner
