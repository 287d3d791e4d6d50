/*
 * Replaces the framework's global texts with the constants below. The framework's accessors return
 * references, and installPolishTexts assigns a whole structure through each. IdeApp's constructor
 * calls it before it builds any part of the screen, so that these parts find the new texts.
 */
#include "kcedit/polish_texts.h"

#include "kcedit/texts.h"
#include "tui/controls/polish_words.h"
#include "tui/stddlg/chdir_dialog.h"
#include "tui/stddlg/file_dialog.h"
#include "tui/stddlg/standard_requests.h"
#include "tui/textedit/editor_window.h"

namespace kcedit {

namespace {

// The entries are matched to the structure's fields by position alone, so swapping two strings
// still compiles but puts them in the wrong places. The months run from January to December.
const tui::FileDialogTexts fileDialogPolish = {
    "~P~liki",
    "~O~tworz",
    std::string(tui::polish::okButton),
    std::string(tui::polish::cancelButton),
    "Zla stacja lub katalog.",
    "Zla nazwa pliku.",
    "Za duzo plikow.",
    {{"Sty", "Lut", "Mar", "Kwi", "Maj", "Cze", "Lip", "Sie", "Wrz", "Paz", "Lis", "Gru"}, "<Katalog>"},
};

const tui::ChDirDialogTexts chDirDialogPolish = {
    "Zmien katalog", "~N~azwa",  "~D~rzewo",     std::string(tui::polish::okButton),
    "~Z~mien",       "~O~dwroc", "Zly katalog.", "Drives",
};

// The titles of an unnamed window and of the clipboard, in this order; both are in English, unlike
// most texts here.
const tui::EditorWindowTexts editorWindowPolish = {"Untitled", "Clipboard"};

// by request code; the dialogs (6, 7, 9) have no message
const tui::EditorMessageTexts editorMessagePolish = {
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
        "Plik %s juz istnieje. Zastapic?",
    },
    std::string(texts::saveAsTitle),
    std::string(texts::nameLabel),
    std::string(texts::allFiles),
};

}  // namespace

// The structures are copied, so the framework keeps no reference to the constants. A second call
// would just assign the same texts again.
void installPolishTexts() {
    tui::messageBoxTexts() = tui::polish::messageBoxWords();
    tui::fileDialogTexts() = fileDialogPolish;
    tui::chDirDialogTexts() = chDirDialogPolish;
    tui::editorWindowTexts() = editorWindowPolish;
    tui::editorMessageTexts() = editorMessagePolish;
}

}  // namespace kcedit
