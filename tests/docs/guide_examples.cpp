/*
 * Takes the examples out of a Markdown guide and turns their text into Mazowia bytes. parseGuide
 * has cutBlocks split the text into fenced blocks, then walks them in order and attaches input and
 * output blocks to the example just before. toMazowiaLines works on its own, one character at a
 * time, through decodeTwoByte and mazowiaByte. Problems in the guide's blocks are reported as text
 * in error, and the examples found are still returned.
 */
#include "tests/docs/guide_examples.h"

#include <array>
#include <cstdint>
#include <sstream>

#include "common/mazowia.h"

namespace guidetest {

namespace {

// The code points of the letters, in the order of common's Mazowia rows.
constexpr std::array<char32_t, 9> lowerCodePoints = {U'ą', U'ć', U'ę', U'ł', U'ń', U'ó', U'ś', U'ź', U'ż'};
constexpr std::array<char32_t, 9> upperCodePoints = {U'Ą', U'Ć', U'Ę', U'Ł', U'Ń', U'Ó', U'Ś', U'Ź', U'Ż'};

std::optional<uint8_t> mazowiaByte(char32_t letter) {
  for (size_t i = 0; i < lowerCodePoints.size(); ++i) {
    if (letter == lowerCodePoints[i]) return common::mazowia::lowerLetters[i];
    if (letter == upperCodePoints[i]) return common::mazowia::upperLetters[i];
  }
  return std::nullopt;
}

// The Polish letters are all two-byte UTF-8 sequences.
std::optional<char32_t> decodeTwoByte(const std::string& text, size_t at) {
  if (at + 1 >= text.size()) return std::nullopt;
  auto lead = static_cast<uint8_t>(text[at]), next = static_cast<uint8_t>(text[at + 1]);
  if ((lead & 0xE0) != 0xC0 || (next & 0xC0) != 0x80) return std::nullopt;
  // Five bits come from the lead byte and six from the next: ą is C4 85, so 4 << 6 | 5 gives 105h.
  return static_cast<char32_t>((lead & 0x1F) << 6 | (next & 0x3F));
}

bool isFence(const std::string& line) { return line.rfind("```", 0) == 0; }

struct Block {
  int line;
  std::string info;  // the words after the opening fence
  std::string text;
};

// Cuts the text into fenced blocks, noting whether anything but blank lines
// stands between a block and the one before it.
struct Blocks {
  std::vector<Block> blocks;
  std::vector<bool> adjacent;  // adjacent[i]: only blank lines between block i-1 and block i
  std::string error;
};

Blocks cutBlocks(const std::string& markdown) {
  Blocks result;
  std::istringstream in(markdown);
  std::string line;
  int number = 0;
  bool onlyBlanks = false;
  Block* open = nullptr;
  while (std::getline(in, line)) {
    ++number;
    if (open) {
      // A line of nothing but backticks closes the block; a fence line with words after it is kept
      // as text.
      if (isFence(line) && line.find_first_not_of('`') == std::string::npos) {
        open = nullptr;
        onlyBlanks = true;
      } else {
        open->text += line + "\n";
      }
    } else if (isFence(line)) {
      result.blocks.push_back({number, line.substr(3), ""});
      result.adjacent.push_back(onlyBlanks);
      // The pointer stays valid because no block is added while one is open.
      open = &result.blocks.back();
    } else if (line.find_first_not_of(" \t") != std::string::npos) {
      onlyBlanks = false;
    }
  }
  if (open) result.error = "the block at line " + std::to_string(open->line) + " is never closed";
  return result;
}

// Returns the first word and puts the second in rest, which keeps its old value when there is
// none; further words are dropped.
std::string firstWord(const std::string& info, std::string& rest) {
  std::istringstream words(info);
  std::string word;
  words >> word >> rest;
  return word;
}

}  // namespace

GuideParse parseGuide(const std::string& markdown) {
  Blocks cut = cutBlocks(markdown);
  GuideParse parse;
  parse.error = cut.error;
  GuideExample* last = nullptr;
  for (size_t i = 0; i < cut.blocks.size(); ++i) {
    const Block& block = cut.blocks[i];
    std::string name;
    const std::string kind = firstWord(block.info, name);
    // An example takes one input and one output, the input first. It stays in last after its input
    // is stored, so an output block right after that input still belongs to it.
    bool follows = last && cut.adjacent[i];
    if (kind == "kolcan") {
      parse.examples.push_back({block.line, name, block.text, std::nullopt, std::nullopt});
      last = &parse.examples.back();
    } else if (kind == "input" && follows && !last->input && !last->output) {
      last->input = block.text;
    } else if (kind == "output" && follows && !last->output) {
      last->output = block.text;
    } else if (kind == "input" || kind == "output") {
      parse.error = "the " + kind + " block at line " + std::to_string(block.line) + " follows no example";
    } else {
      // Another kind of block ends the example, so an input or output right after it is an error.
      last = nullptr;
    }
  }
  return parse;
}

std::optional<std::string> toMazowiaLines(const std::string& utf8, const std::string& lineEnd) {
  std::string bytes;
  for (size_t i = 0; i < utf8.size(); ++i) {
    auto c = static_cast<uint8_t>(utf8[i]);
    if (c == '\n') {
      bytes += lineEnd;
    } else if (c < 0x80) {
      bytes += static_cast<char>(c);
    } else {
      std::optional<char32_t> letter = decodeTwoByte(utf8, i);
      std::optional<uint8_t> byte = letter ? mazowiaByte(*letter) : std::nullopt;
      // ü decodes but is not in the tables, and € has three bytes and does not decode; either one
      // refuses the whole text.
      if (!byte) return std::nullopt;
      bytes += static_cast<char>(*byte);
      ++i;
    }
  }
  return bytes;
}

}  // namespace guidetest
