/*
 * Supplies the Polish message box texts, built once at the first call, in MessageBoxTexts' order.
 */
#include "tui/controls/polish_words.h"

namespace tui::polish {

const MessageBoxTexts& messageBoxWords() {
    static const MessageBoxTexts texts = {
        {"Uwaga", "Blad", "Informacja", "Potwierdz"},
        {"~T~ak", "~N~ie", std::string(okButton), std::string(cancelButton)},
    };
    return texts;
}

}  // namespace tui::polish
