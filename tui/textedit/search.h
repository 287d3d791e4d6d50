// Finding text in an editor's buffer with the find/replace options.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tui {

// Option bits of the find and replace dialogs.
enum SearchOption : uint16_t {
    searchCaseSensitive = 1,
    searchWholeWords = 2,
    searchPromptOnReplace = 4,
    searchReplaceAll = 8,
};

// Which bytes are letters of words, and their upper-case forms; the
// application sets its own (national letters), the default knows ASCII.
struct LetterTable {
    std::array<uint8_t, 256> upper{};
    std::array<bool, 256> wordChar{};
};

LetterTable asciiLetterTable();
const LetterTable& editorLetters();
void setEditorLetters(const LetterTable& table);

// Position of the first occurrence of `what` at or after `from` in `text`, or
// notFound. `before` is the character just before text[0] when the text is a
// tail of a longer one (for whole words; 0 when there is none).
std::size_t findText(std::string_view text, std::size_t from, std::string_view what, uint16_t options,
                     uint8_t before = 0);

inline constexpr std::size_t notFound = static_cast<std::size_t>(-1);

}  // namespace tui
