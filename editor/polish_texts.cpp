/*
 * Replaces the framework's text tables with Polish wording, taking a few entries from
 * editor/texts.h. Every table is assigned whole and its strings count by position, so their order
 * must match the fields they fill. In the message table the empty strings hold the places of codes
 * 6, 7 and 9: without them "Zamienic to?" would no longer stand at 10.
 */
#include "editor/polish_texts.h"

#include "editor/texts.h"
#include "tui/editor/editor_window.h"
#include "tui/controls/message_box.h"
#include "tui/stddlg/chdir_dialog.h"
#include "tui/stddlg/file_dialog.h"
#include "tui/stddlg/standard_requests.h"

namespace kcedit {

void installPolishTexts() {
    // Titles first, then buttons. The tildes enclose the hot letter, T in "~T~ak".
    tui::messageBoxTexts() = {
        {"Uwaga", "Blad", "Informacja", "Potwierdz"},
        {"~T~ak", "~N~ie", "O~K~", "Anuluj"},
    };
    // The month names must stay in calendar order, twelve of them.
    tui::fileDialogTexts() = {
        "~P~liki",
        "~O~tworz",
        "O~K~",
        "Anuluj",
        "Zla stacja lub katalog.",
        "Zla nazwa pliku.",
        "Za duzo plikow.",
        {{"Sty", "Lut", "Mar", "Kwi", "Maj", "Cze", "Lip", "Sie", "Wrz", "Paz", "Lis", "Gru"}, "<Katalog>"},
    };
    tui::chDirDialogTexts() = {
        "Zmien katalog",
        "~N~azwa",
        "~D~rzewo",
        "O~K~",
        "~Z~mien",
        "~O~dwroc",
        "Zly katalog.",
        "Drives",
    };
    tui::editorWindowTexts() = {"Untitled", "Clipboard"};
    // by request code; the dialogs (6, 7, 9) have no message
    tui::editorMessageTexts() = {
        {
            "Brak pamieci do wykonania tej operacji.",
            "Blad w czytaniu pliku %s.",
            "Blad w zapisie do pliku %s.",
            "Nie moge utworzyc pliku %s.",
            "%s zostal zmieniony. Zapisac?",
            "Zapisac plik bez nazwy?",
            "",
            "",
            "Nie znalazlem szukanego tekstu.",
            "",
            "Zamienic to?",
            "Plik %s zostal zmieniony na dysku. Zapisac mimo to?",
        },
        std::string(texts::saveAsTitle),
        std::string(texts::nameLabel),
        std::string(texts::allFiles),
    };
}

}  // namespace kcedit
