// The floor for kcedit's start-up: a bare ncursesw program that takes the
// terminal as kcedit does (TERM's entry, the locale, raw keys, colour) and
// draws the same two rows, the menu bar and the status line, then waits to
// be ended. What kcedit takes beyond this is its own.
#include <unistd.h>

#include <clocale>
#include <csignal>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

namespace {

constexpr char menuBar[] = "  Plik  Edycja  Szukaj  Program  Okno";
constexpr char statusLine[] = " Esc Menu  F2 Zapisz  F3 Otworz  Alt-F4 Zamknij  F9 Kompiluj  F10 Koniec";

// A whole row in black on grey, as kcedit's menu bar and status line stand.
void drawRow(int y, const char* text) {
    attron(COLOR_PAIR(1));
    mvaddstr(y, 0, text);
    for (int x = getcurx(stdscr); x < COLS; ++x) addch(' ');
    attroff(COLOR_PAIR(1));
}

}  // namespace

int main() {
    std::setlocale(LC_ALL, "");
    if (!newterm(nullptr, stdout, stdin)) return 1;
    raw();
    noecho();
    nonl();
    start_color();
    init_pair(1, COLOR_BLACK, COLOR_WHITE);
    curs_set(0);
    drawRow(0, menuBar);
    drawRow(LINES - 1, statusLine);
    refresh();
    pause();  // the harness's SIGTERM ends it
    return 0;
}
