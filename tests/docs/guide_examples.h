// The examples of the language guide: fenced blocks marked kolcan in a
// Markdown file, each optionally followed by an input and an output block.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace guidetest {

struct GuideExample {
  int line = 0;          // of the opening fence, for messages and test names
  std::string fileName;  // "```kolcan LIB.KCI" names a file later examples may include
  std::string source;    // as written in the guide: UTF-8, LF line ends
  std::optional<std::string> input;
  std::optional<std::string> output;
};

struct GuideParse {
  std::vector<GuideExample> examples;
  std::string error;  // empty when the whole text was read
};

// Every kolcan block of a Markdown text, with the input and output blocks
// that follow it (blank lines between them allowed, nothing else).
GuideParse parseGuide(const std::string& markdown);

// UTF-8 text with LF line ends as a Kolcan source is stored: Polish letters
// as Mazowia bytes, CR LF line ends. Nothing when the text holds a character
// the Mazowia code page has no place for here (only ASCII and the 18 letters).
std::optional<std::string> toMazowiaLines(const std::string& utf8, const std::string& lineEnd);

}  // namespace guidetest
