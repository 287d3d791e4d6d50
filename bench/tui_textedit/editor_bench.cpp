// Editing a source at the size limit through the whole event loop of an
// application on the in-memory terminal, redraws included: loading, jumping
// to the end, typing in the middle, replacing every occurrence of a word.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "tui/app/program.h"
#include "tui/terminal/keys.h"
#include "tui/terminal/memory_terminal.h"
#include "tui/textedit/editor_window.h"
#include "tui/textedit/search.h"

using namespace tui;
using Clock = std::chrono::steady_clock;

namespace {

class BenchApp : public Program {
public:
    // The application owns the terminal from here on, so the raw pointer main keeps is good only
    // while the application lives.
    explicit BenchApp(MemoryTerminal* t) : Program(std::unique_ptr<Terminal>(t)) { init(); }
};

std::string makeSource(std::size_t size) {
    const char* lines[] = {"ZMIENNA $IMIE\r\n", "PISZL Jak masz na imie?\r\n",
                           "CZYTAJ $IMIE\r\n",  "PISZ $IMIE\r\n",
                           "AX = 1234\r\n",     "PISZ8 AL\r\n"};
    std::string text;
    for (std::size_t i = 0; text.size() < size; ++i) text += lines[i % 6];
    // The loop stops after a whole line and may overshoot; the cut brings the text to exactly the
    // size asked for, even in the middle of a line.
    text.resize(size);
    return text;
}

double microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

template <typename F>
double timed(F&& f) {
    auto start = Clock::now();
    f();
    return microseconds(Clock::now() - start);
}

// Counts matches that don't overlap, inside longer words too: the six source lines hold PISZ three
// times, in PISZL, PISZ and PISZ8. The word must not be empty, or the search would never move on.
std::size_t count(const std::string& text, const std::string& word) {
    std::size_t n = 0;
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) ++n;
    return n;
}

}  // namespace

int main() {
    constexpr std::size_t sourceSize = 65000;
    constexpr int inserted = 500, overwritten = 500;
    auto* term = new MemoryTerminal(132, 50);
    BenchApp app(term);
    std::string source = makeSource(sourceSize);

    EditorWindow* window = nullptr;
    // The source is built beforehand, so the time covers making the window, setting its text,
    // inserting it and drawing.
    double loadUs = timed([&] {
        window = new EditorWindow(app.desktop()->extent(), "");
        window->editor()->setText(source);
        app.insertWindow(window);
        app.refreshScreen();
    });
    Editor* editor = window->editor();

    term->pushKey(kbCtrlPgDn);
    // Keys are queued before the clock starts, and each step relies on run() returning once it has
    // worked through them.
    double endUs = timed([&] { app.run(); });

    editor->model().moveTo(editor->model().text().size() / 2, false);
    // the limit leaves room for 520 more bytes: half the keys insert, half overwrite
    for (int i = 0; i < inserted; ++i) term->pushKey(charKeyCode(static_cast<uint8_t>('a' + i % 26)));
    term->pushKey(kbIns);
    for (int i = 0; i < overwritten; ++i) term->pushKey(charKeyCode(static_cast<uint8_t>('A' + i % 26)));
    double typeUs = timed([&] { app.run(); });
    // The extra one is the Ins key between the two halves: 500 + 500 + 1 = 1001 keys.
    double perKeyUs = typeUs / (inserted + overwritten + 1);

    std::size_t occurrences = count(editor->text(), "PISZ");
    // Stands in for the user: a replace request gets its words and options and is accepted, any
    // other is cancelled. It has to be in place before the replace command runs.
    setEditorDialog([](int request, EditorRequestInfo& info) -> uint16_t {
        if (request == edReplace && info.search) *info.search = SearchData{"PISZ", "DRUK", searchReplaceAll};
        return request == edReplace ? cmOK : cmCancel;
    });
    // Typing left the cursor near the middle; replacing starts from the top so that the first half
    // is covered too.
    editor->model().moveTo(0, false);
    term->pushEvent(Event::command(cmReplace));
    double replaceUs = timed([&] { app.run(); });
    std::size_t left = count(editor->text(), "PISZ");

    std::printf("load %zu bytes and first draw: %.0f us\n", sourceSize, loadUs);
    std::printf("jump to the end (Ctrl+PgDn):  %.0f us\n", endUs);
    std::printf("typing in the middle:         %.1f us per keystroke (%d keys, 132x50 redraw each)\n", perKeyUs,
                inserted + overwritten + 1);
    std::printf("replace all PISZ -> DRUK:     %.0f us for %zu occurrences (%zu left)\n", replaceUs, occurrences, left);
    std::printf("text size after editing:      %zu bytes\n", editor->text().size());
    // Only an occurrence left over fails the run; the times are printed but not judged.
    return left == 0 ? 0 : 1;
}
