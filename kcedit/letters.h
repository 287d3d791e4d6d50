// The letters of words for the editors' whole-word and case-blind search:
// ASCII and the 18 Mazowia letters, upper-cased as the compiler does.
#pragma once
#include "tui/textedit/search.h"

namespace kcedit {

tui::LetterTable mazowiaLetterTable();

}  // namespace kcedit
