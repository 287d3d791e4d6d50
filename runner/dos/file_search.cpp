/*
 * Matches 8.3 names against wildcard patterns and carries a directory search across separate
 * calls. Name and pattern are both laid out in 11 columns, so matching is a plain column by column
 * comparison. The result lists stay in searches_, while the DTA in the program's memory carries
 * the number of the list and of the entry last given. next reads its place from there, so first
 * must have filled that DTA before.
 */
#include "runner/dos/file_search.h"

#include <cstring>

#include "common/mazowia.h"

namespace runner {

namespace {

constexpr size_t searchLimit = 64;  // searches kept; the oldest is dropped
constexpr const char* invalidCharacters = "\"*+,/:;<=>?[\\]| ";

// "NAME.EXT" as the 11 characters of a directory entry.
std::string blankPadded(const std::string& name) {
  size_t dot = name.find('.');
  // Without a dot the whole name is the base and the extension stays blank. The resizes below also
  // cut: a base past 8 or an extension past 3 characters loses its tail.
  std::string base = name.substr(0, dot), ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  base.resize(8, ' ');
  ext.resize(3, ' ');
  return base + ext;
}

// A pattern part to 11 characters: * fills with ?.
std::string patternPadded(const std::string& pattern) {
  size_t dot = pattern.find('.');
  auto pad = [](std::string part, size_t width) {
    size_t star = part.find('*');
    if (star != std::string::npos) part = part.substr(0, star) + std::string(width, '?');
    part.resize(width, ' ');
    return part.substr(0, width);
  };
  return pad(pattern.substr(0, dot), 8) + pad(dot == std::string::npos ? "" : pattern.substr(dot + 1), 3);
}

}  // namespace

bool isShortName(const std::string& name) {
  if (name == "." || name == "..") return false;
  size_t dot = name.find('.');
  size_t base = dot == std::string::npos ? name.size() : dot;
  // A trailing dot gives an extension of 0 characters, so "NAME." passes.
  size_t ext = dot == std::string::npos ? 0 : name.size() - dot - 1;
  if (base == 0 || base > 8 || ext > 3) return false;
  if (dot != std::string::npos && name.find('.', dot + 1) != std::string::npos) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    // Unsigned, so that letters from 0x80 up are not taken for control characters. NUL falls to
    // the first test; strchr would find it too, as the end of its list.
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (i == dot) continue;
    if (c < 0x20 || c == 0x7F || std::strchr(invalidCharacters, c)) return false;
  }
  return true;
}

bool matchesPattern(const std::string& name, const std::string& pattern) {
  std::string n = blankPadded(common::polishUpCase(name)), p = patternPadded(common::polishUpCase(pattern));
  // A ? also matches a blank, so "A?.TXT" finds "A.TXT".
  for (size_t i = 0; i < 11; ++i)
    if (p[i] != '?' && p[i] != n[i]) return false;
  return true;
}

bool FileSearch::first(Cpu& cpu, uint32_t dta, std::vector<FoundEntry> matches) {
  // With no match neither the DTA nor the kept searches change.
  if (matches.empty()) return false;
  if (searches_.size() >= searchLimit) searches_.erase(searches_.begin());
  searches_.push_back(std::move(matches));
  place(cpu, dta, static_cast<uint16_t>(searches_.size() - 1), 0);
  return true;
}

bool FileSearch::next(Cpu& cpu, uint32_t dta) {
  // Both numbers come from memory the program can write, so they are checked before use. At the
  // end of the list the DTA is left as it was, and a repeated call fails again.
  uint16_t search = cpu.peekWord(dta), index = static_cast<uint16_t>(cpu.peekWord(dta + 2) + 1);
  if (search >= searches_.size() || index >= searches_[search].size()) return false;
  place(cpu, dta, search, index);
  return true;
}

// DTA: 0-20 the search's own (here its number and the entry's), 21 the
// attribute, 22 time, 24 date, 26 size, 30 the name with a NUL.
void FileSearch::place(Cpu& cpu, uint32_t dta, uint16_t search, uint16_t index) {
  const FoundEntry& e = searches_[search][index];
  uint8_t block[43] = {};
  block[0] = static_cast<uint8_t>(search);
  block[1] = static_cast<uint8_t>(search >> 8);
  block[2] = static_cast<uint8_t>(index);
  block[3] = static_cast<uint8_t>(index >> 8);
  block[21] = e.attribute;
  block[22] = static_cast<uint8_t>(e.time);
  block[23] = static_cast<uint8_t>(e.time >> 8);
  block[24] = static_cast<uint8_t>(e.date);
  block[25] = static_cast<uint8_t>(e.date >> 8);
  // Low byte first: a size of 0x00012345 is stored as 45 23 01 00.
  for (int i = 0; i < 4; ++i) block[26 + i] = static_cast<uint8_t>(e.size >> (8 * i));
  // At most 12 characters fill bytes 30 to 41, so byte 42 keeps its zero and ends the name.
  std::memcpy(block + 30, e.name.data(), std::min<size_t>(e.name.size(), 12));
  cpu.write(dta, block, sizeof block);
}

}  // namespace runner
