/*
 * Starts from the ASCII letter table, replaces the upper case of all 256 codes and adds the Polish
 * letters as word characters.
 */
#include "kcedit/letters.h"

#include "common/mazowia.h"

namespace kcedit {

tui::LetterTable mazowiaLetterTable() {
    tui::LetterTable table = tui::asciiLetterTable();
    for (int c = 0; c < 256; ++c) {
        auto code = static_cast<uint8_t>(c);
        table.upper[code] = common::polishUpCase(code);
        // Only sets entries to true, so the ASCII word characters remain.
        if (common::mazowia::isPolishLetter(code)) table.wordChar[code] = true;
    }
    return table;
}

}  // namespace kcedit
