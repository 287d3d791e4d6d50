// The statement help table against the two things it must agree with: the
// keywords kc reads and the guide's statement reference.
#include "kcls/statement_help.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/diagnostics.h"
#include "compiler/keywords.h"

namespace {

using kcls::StatementHelp;

std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

const kc::Keyword* keywordOf(std::string_view word) { return kc::lookUpKeyword(word, kc::WordAt::copy).row; }

bool sameStatement(const kc::Keyword* a, const kc::Keyword* b) {
  return a && b && a->handler == b->handler && a->code == b->code;
}

TEST(StatementHelp, EveryKeywordOfKcHasTheEntryOfItsStatement) {
  for (const kc::Keyword& row : kc::keywordRows()) {
    const std::string spelling = kc::readableText(row.word);
    const StatementHelp* help = kcls::findStatementHelp(row.word);
    ASSERT_NE(help, nullptr) << spelling;
    EXPECT_TRUE(spelling == help->word || spelling == help->display) << spelling;
    EXPECT_TRUE(sameStatement(keywordOf(help->word), &row)) << spelling;
  }
}

TEST(StatementHelp, EveryEntryIsAWordKcReadsInBothSpellings) {
  for (const StatementHelp& help : kcls::statementHelp()) {
    EXPECT_NE(keywordOf(help.word), nullptr) << help.word;
    const auto rows = kc::keywordRows();
    const bool polishRead = std::any_of(rows.begin(), rows.end(), [&](const kc::Keyword& row) {
      return kc::readableText(row.word) == help.display && sameStatement(&row, keywordOf(help.word));
    });
    EXPECT_TRUE(polishRead) << help.display;
    EXPECT_EQ(help.summary.find('\n'), std::string_view::npos) << help.word;
    for (std::string_view form : linesOf(help.forms)) EXPECT_EQ(form.substr(0, help.word.size()), help.word) << form;
    const auto& all = kcls::statementHelp();
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [&](const StatementHelp& h) { return h.word == help.word; }), 1);
  }
}

TEST(StatementHelp, FindsAWordInAnyCaseAndSpellingKcAccepts) {
  struct Case {
    std::string_view word;
    std::string_view found;  // empty: none
  };
  // clang-format off
    const Case cases[] = {
        {"ZWIEKSZ", "ZWIEKSZ"},        {"zwieksz", "ZWIEKSZ"},           {"ZWI\x90KSZ", "ZWIEKSZ"},
        {"zwi\x91ksz", "ZWIEKSZ"},     {"sta\x92" "a", "STALA"},         {"czy\x9e\x8d", "CZYSC"},
        {"<&skok", "<&SKOK"},          {"#", "#"},                       {"zmie\xa4nazw\x91", "ZMIENNAZWE"},
        // spellings kc does not read, and no word at all
        {"ZMIE\xA5NAZWE", ""},         {"ZWIEKSZ ", ""},                 {"#WSTAW", ""},
        {"", ""},
    };
  // clang-format on
  for (const Case& c : cases) {
    const StatementHelp* help = kcls::findStatementHelp(c.word);
    EXPECT_EQ(help ? help->word : "", c.found) << kc::readableText(c.word);
  }
}

// The guide as the table reads it: its "##" and "###" sections, each as
// its heading, then its lines with a paragraph of prose joined into one.
struct Section {
  size_t line;        // the heading's
  int level;          // 2 or 3
  std::string title;  // the heading's text
  std::vector<std::string> lines;
};

std::string withoutMarks(std::string_view line) {
  std::string plain;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '`') continue;
    if (line.substr(i, 2) == "**") {
      ++i;
      continue;
    }
    plain += line[i];
  }
  return plain;
}

// Headings inside fenced blocks are program lines ("# 205,33"), not headings.
std::vector<Section> sectionsOf(const std::string& guide) {
  std::vector<Section> sections;
  bool inBlock = false, inProse = false;
  const auto lines = linesOf(guide);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const bool fence = line.starts_with("```");
    const int level = !inBlock && line.starts_with("### ") ? 3 : !inBlock && line.starts_with("## ") ? 2 : 0;
    if (level != 0) {
      const std::string title(line.substr(level + 1));
      sections.push_back({i + 1, level, title, {withoutMarks(title)}});
    } else if (!sections.empty()) {
      const bool prose = !inBlock && !fence && !line.empty() && !line.starts_with('|');
      if (prose && inProse)
        sections.back().lines.back() += " " + withoutMarks(line);
      else
        sections.back().lines.push_back(withoutMarks(line));
      inProse = prose;
    }
    inBlock = inBlock != fence;
  }
  return sections;
}

std::vector<std::string> tokensOf(std::string_view text, std::string_view separators) {
  std::vector<std::string> tokens;
  std::string token;
  for (char c : std::string(text) + separators[0]) {
    if (separators.find(c) == std::string_view::npos) {
      token += c;
    } else if (!token.empty()) {
      tokens.push_back(token);
      token.clear();
    }
  }
  return tokens;
}

std::vector<std::string> cellsOf(std::string_view row) {
  std::vector<std::string> cells;
  std::stringstream in{std::string(row.substr(1))};
  for (std::string cell; std::getline(in, cell, '|');) {
    const size_t first = cell.find_first_not_of(' '), last = cell.find_last_not_of(' ');
    cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
  }
  return cells;
}

// The directive's word is "#" with its name written on: "#WSTAW" names it.
bool names(std::string_view token, const StatementHelp& help) {
  return token == help.word || token == help.display || (help.word == "#" && token.starts_with('#'));
}

// Where the guide documents a word: the "###" headings that name it, else
// the sections whose tables have a row for it ("| `CZYSC` (`CZYŚĆ`) | ...").
struct Documented {
  std::vector<const Section*> sections;
  std::vector<std::string> headingSummaries;  // after the colon of its headings
  std::vector<std::string> formsOfRows;       // a row's word and its operands cell, when the table has one
  std::vector<std::string> sharingWords;      // the words of its headings
  size_t firstLine = 0;
};

void addHeadings(const std::vector<Section>& guide, const StatementHelp& help, Documented& found) {
  for (const Section& section : guide) {
    if (section.level != 3) continue;
    const size_t colon = section.title.find(':', 1);
    const auto tokens = tokensOf(section.title.substr(0, colon), " ,()");
    if (std::none_of(tokens.begin(), tokens.end(), [&](const std::string& t) { return names(t, help); })) continue;
    found.sections.push_back(&section);
    if (!found.firstLine) found.firstLine = section.line;
    if (colon != std::string::npos) found.headingSummaries.push_back(section.title.substr(colon + 2));
    found.sharingWords.insert(found.sharingWords.end(), tokens.begin(), tokens.end());
  }
}

void addTableRows(const std::vector<Section>& guide, const StatementHelp& help, Documented& found) {
  for (const Section& section : guide) {
    std::vector<std::string> header;
    for (size_t i = 0; i < section.lines.size(); ++i) {
      const std::string& line = section.lines[i];
      if (!line.starts_with('|')) {
        header.clear();
        continue;
      }
      const auto cells = cellsOf(line);
      if (header.empty()) {
        header = cells;
        continue;
      }
      const auto words = tokensOf(cells.front(), " ");
      if (words.empty() || words.front() != help.word) continue;
      if (found.sections.empty() || found.sections.back() != &section) found.sections.push_back(&section);
      if (!found.firstLine) found.firstLine = section.line + i;
      const bool operandColumn = header.size() > 1 && header[1].starts_with("operand") && cells.size() > 1;
      const std::string word = cells.front().substr(0, cells.front().find(" ("));
      found.formsOfRows.push_back(operandColumn && !cells[1].starts_with("none") ? word + " " + cells[1] : word);
    }
  }
}

Documented documentationOf(const std::vector<Section>& guide, const StatementHelp& help) {
  Documented found;
  addHeadings(guide, help, found);
  if (found.sections.empty()) addTableRows(guide, help, found);
  return found;
}

// A line of its sections holds the text, after the word when one is given.
bool appearsIn(const Documented& where, std::string_view text, std::string_view after = {}) {
  return std::any_of(where.sections.begin(), where.sections.end(), [&](const Section* section) {
    return std::any_of(section->lines.begin(), section->lines.end(), [&](const std::string& line) {
      const size_t word = line.find(after);
      return word != std::string::npos && line.find(text, word + after.size()) != std::string::npos;
    });
  });
}

// A heading shared by two words may show the forms once ("PISZL ...: the
// same forms"): a form counts as shown when a sharing word's one is.
bool formShown(const Documented& where, const StatementHelp& help, std::string_view form) {
  if (std::find(where.formsOfRows.begin(), where.formsOfRows.end(), form) != where.formsOfRows.end()) return true;
  if (appearsIn(where, form)) return true;
  const std::string operands(form.substr(help.word.size()));
  return std::any_of(where.sharingWords.begin(), where.sharingWords.end(),
                     [&](const std::string& word) { return word != help.word && appearsIn(where, word + operands); });
}

// The guide of the tree this test stands in.
std::string readGuide() {
  const auto path = std::filesystem::path(__FILE__).parent_path() / "../../docs/guide.md";
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(StatementHelp, AgreesWithTheGuidesStatementReference) {
  const std::string text = readGuide();
  ASSERT_FALSE(text.empty()) << "docs/guide.md not read";
  const auto guide = sectionsOf(text);
  size_t lastLine = 0;
  for (const StatementHelp& help : kcls::statementHelp()) {
    SCOPED_TRACE(std::string(help.word));
    const Documented where = documentationOf(guide, help);
    if (where.sections.empty()) {
      ADD_FAILURE() << "the guide does not document it";
      continue;
    }
    EXPECT_GE(where.firstLine, lastLine) << "out of the guide's order";
    lastLine = where.firstLine;
    // Without a heading's summary: a row, a form or a paragraph says it
    // after the word.
    if (where.headingSummaries.empty())
      EXPECT_TRUE(appearsIn(where, help.summary, help.word)) << help.summary;
    else
      EXPECT_NE(std::find(where.headingSummaries.begin(), where.headingSummaries.end(), help.summary),
                where.headingSummaries.end())
          << help.summary;
    EXPECT_TRUE(appearsIn(where, help.display)) << help.display;
    for (std::string_view form : linesOf(help.forms)) EXPECT_TRUE(formShown(where, help, form)) << form;
  }
}

}  // namespace
