/*
 * Runs find and replace from the cursor on, selecting what is found. The dialog's data is first
 * stored as the program's last search, and the search loop reads only that, so searching again
 * needs no dialog. The loop alternates between finding, optionally asking, and replacing.
 */
#include "tui/textedit/editor.h"

#include "tui/terminal/keys.h"
#include "tui/textedit/search.h"
#include "tui/views/host.h"

namespace tui {

namespace {

// Each program remembers its own last search and whether it replaced.
struct LastSearch {
    SearchData data{"", "", searchPromptOnReplace};
    bool wasReplace = false;
};

}  // namespace

SearchData& lastSearch() { return Host::currentState<LastSearch>().data; }

bool& lastSearchWasReplace() { return Host::currentState<LastSearch>().wasReplace; }

// The dialog edits a copy: a cancelled one leaves the last search as it was.
void Editor::searchThroughDialog(bool replacing) {
    SearchData data = lastSearch();
    EditorRequestInfo info;
    info.search = &data;
    if (editorDialog(replacing ? edReplace : edFind, info) == cmCancel) return;
    lastSearch() = data;
    lastSearchWasReplace() = replacing;
    doSearchReplace();
}

void Editor::find() { searchThroughDialog(false); }

void Editor::replace() { searchThroughDialog(true); }

void Editor::searchAgain() { doSearchReplace(); }

uint16_t Editor::askReplace() {
    // The occurrence has to be scrolled into view before its cursor is converted to screen
    // coordinates for the prompt.
    trackCursor(true);
    afterChange();
    EditorRequestInfo info;
    Point where = makeGlobal(cursor_);
    info.cursorX = where.x;
    info.cursorY = where.y;
    return editorDialog(edReplacePrompt, info);
}

void Editor::doSearchReplace() {
    const SearchData search = lastSearch();
    if (search.find.empty()) return;
    bool replacing = lastSearchWasReplace();
    bool all = replacing && (search.options & searchReplaceAll);
    bool foundAny = false;
    for (;;) {
        if (!model_.find(search.find, search.options)) {
            // Replacing all normally ends with a search that finds nothing, so only a miss on the
            // first round is reported.
            if (!foundAny) editorDialog(edSearchFailed);
            break;
        }
        foundAny = true;
        if (!replacing) break;
        uint16_t answer = search.options & searchPromptOnReplace ? askReplace() : cmYes;
        if (answer == cmCancel) break;
        // After a replacement the cursor stands behind the new text, so replacing "a" with "aa"
        // does not find its own result again. Any answer other than yes or cancel skips the
        // occurrence.
        if (answer == cmYes && !model_.replaceSelection(search.replaceWith)) {
            reportNoMemory();
            break;
        }
        if (!all) break;
    }
    trackCursor(true);
    afterChange();
}

}  // namespace tui
