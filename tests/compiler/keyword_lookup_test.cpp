// lookUpKeyword held against a plain search of the keyword table in table
// order, for every row and the words nearest to each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/mazowia.h"
#include "compiler/keywords.h"

namespace {

using kc::Keyword;
using kc::WordAt;

// The first row, in table order, whose word is this one upper-cased.
const Keyword* searchTable(std::string_view word) {
  for (const Keyword& row : kc::keywordRows()) {
    if (row.word.size() != word.size()) continue;
    bool same = true;
    for (size_t i = 0; i < word.size(); ++i)
      same = same && row.word[i] == static_cast<char>(common::polishUpCase(static_cast<uint8_t>(word[i])));
    if (same) return &row;
  }
  return nullptr;
}

// The lower-case form: ASCII letters and the Mazowia ones.
std::string lowerCased(std::string_view word) {
  std::string lower(word);
  for (char& c : lower) {
    const auto u = static_cast<uint8_t>(c);
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 0x20);
    for (size_t i = 0; i < common::mazowia::upperLetters.size(); ++i)
      if (u == common::mazowia::upperLetters[i]) c = static_cast<char>(common::mazowia::lowerLetters[i]);
  }
  return lower;
}

// The words each row is checked with: itself in both cases, and the near
// misses: one letter less and one more, a NUL byte after it, its last
// letter made a Mazowia one, a blank inside.
std::vector<std::string> wordsNear(std::string_view word) {
  const std::string w(word);
  std::vector<std::string> words = {w, lowerCased(w), w + "X", w + std::string(1, '\0'), w + "\xA5", w.substr(1)};
  if (w.size() > 1) {
    words.push_back(w.substr(0, w.size() - 1));
    words.push_back(w.substr(0, w.size() - 1) + "\x98");
    words.push_back(w.substr(0, 1) + " " + w.substr(1));
  }
  return words;
}

// Every way lookUpKeyword is asked, against the table's own answer. The
// word lies before letters that would make another keyword of it, so a
// look-up that reads past its end shows.
void expectFoundAsInTable(const std::string& word) {
  const Keyword* const expected = searchTable(word);
  SCOPED_TRACE(testing::Message() << "word \"" << word << "\" expected " << (expected ? expected->word : "none"));
  const std::string buffered = word + "NICSKOK\r" + std::string(16, 'I');
  const std::string_view inBuffer(buffered.data(), word.size());
  for (const auto& [where, found] : {std::pair{WordAt::copy, kc::lookUpKeyword(inBuffer, WordAt::copy)},
                                     std::pair{WordAt::buffer, kc::lookUpKeyword(inBuffer, WordAt::buffer)}}) {
    SCOPED_TRACE(static_cast<int>(where));
    ASSERT_EQ(found.row != nullptr, expected != nullptr);
    if (!expected) continue;
    EXPECT_EQ(found.row->word, expected->word);
    EXPECT_EQ(found.row->handler, expected->handler);
    EXPECT_EQ(found.code, expected->code);
  }
  const kc::KeywordFound oneByte = kc::lookUpKeyword(inBuffer, WordAt::bufferOneByte);
  const bool isOneByte = expected && expected->code != 0;
  ASSERT_EQ(oneByte.row != nullptr, isOneByte);
  if (isOneByte) {
    EXPECT_EQ(oneByte.row->word, expected->word);
    EXPECT_EQ(oneByte.code, expected->code);
  }
}

TEST(KeywordLookup, FindsWhatTheTableFindsForEveryRowAndItsNeighbours) {
  for (const Keyword& row : kc::keywordRows())
    for (const std::string& word : wordsNear(row.word)) {
      expectFoundAsInTable(word);
      if (HasFailure()) return;
    }
}

// Words of no row: lengths around eight letters, longer than any keyword,
// mixed Mazowia letters and one byte.
TEST(KeywordLookup, FindsNothingWhereTheTableHasNothing) {
  for (const std::string& word : std::vector<std::string>{"A", "\x9C", "ZMIENNAX", "ZMIENNAXY", "ZMNIEJS", "ZMNIEJSZZ",
                                                          "STANPRZYCISKOWX", "STANPRZYCISKOWXY", std::string(40, 'N'),
                                                          "CZY\x98"
                                                          "C",
                                                          "NI\xA5", "nIc\x80"}) {
    expectFoundAsInTable(word);
  }
}

}  // namespace
