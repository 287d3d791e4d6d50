/*
 * Drives the application: getEvent hands out queued events first, then lets idle bring commands,
 * status line and screen up to date before it waits on the terminal. Drawing goes into a frame in
 * memory, and the terminal is sent just the cells that differ from the copy of what it already
 * shows. New windows and dialogs pass through validView, which refuses them while the memory
 * reserve cannot be refilled. Closed dialogs wait in retired_ until the next top-level event
 * deletes them. The desktop must exist before anything is put on it, so the operations that insert
 * views call init themselves.
 */
#include "tui/app/program.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "tui/controls/message_box.h"
#include "tui/controls/window.h"
#include "tui/views/palettes.h"

namespace tui {

namespace {

constexpr uint64_t doubleClickMs = 350;
constexpr uint64_t autoRepeatFirstMs = 350;
constexpr uint64_t autoRepeatNextMs = 60;
constexpr Cell invalidCell{0, 0xFF};  // never drawn: forces a repaint

// Memory set aside so that running short is noticed before it is fatal: the
// allocator's new-handler gives it up once, and a window or dialog is refused
// while it cannot be taken back.
constexpr size_t reserveSize = 256 * 1024;
std::unique_ptr<char[]> safetyReserve;

// The allocator calls this when a request fails and then tries again. The first call frees the 256
// KiB for that retry; a second finds nothing to free and removes the handler, which ends the
// retries with std::bad_alloc.
void spendReserve() {
    if (safetyReserve)
        safetyReserve.reset();
    else
        std::set_new_handler(nullptr);  // nothing left: the allocation fails
}

bool refillReserve() {
    if (safetyReserve) return true;
    // A failure here runs spendReserve with the reserve already empty, so the handler removes
    // itself and nothrow gives null. Success therefore has to install the handler again.
    safetyReserve.reset(new (std::nothrow) char[reserveSize]);
    if (safetyReserve) std::set_new_handler(spendReserve);
    return bool(safetyReserve);
}

// Blank cells everywhere, doubling the filled part (the frame is redrawn per event).
void clearFrame(std::vector<Cell>& frame) {
    if (frame.empty()) return;
    frame[0] = Cell{};
    // With 2000 cells the copies grow 1, 2, 4 and so on up to 1024 filled, and the last one takes
    // the remaining 976. Because n never exceeds filled, source and target do not overlap, as
    // memcpy demands.
    size_t filled = 1;
    while (filled < frame.size()) {
        size_t n = std::min(filled, frame.size() - filled);
        std::memcpy(frame.data() + filled, frame.data(), n * sizeof(Cell));
        filled += n;
    }
}

}  // namespace

// The base is initialised before the members, so the size is read while the parameter still owns
// the terminal; the move comes after.
Program::Program(std::unique_ptr<Terminal> terminal)
    : Group(Rect({0, 0}, terminal->size())), terminal_(std::move(terminal)) {
    refillReserve();
    state_ |= sfSelected | sfFocused | sfActive;
    screenSize_ = size_;
}

Program::~Program() {
    // The usual place for deleting these is handleEvent, which may not run again after the last
    // view was retired.
    for (View* v : retired_) delete v;
}

void Program::init() {
    // An existing desktop marks the work as done, which lets several entry points call this
    // freely.
    if (desktop_) return;
    Rect screen = extent();
    statusLine_ = buildStatusLine(screen);
    menuBar_ = buildMenuBar(screen);
    // The desktop gets the rows the bars leave: on 80 by 25 with both present, rows 1 to 23. A
    // builder may return null, and its row then goes to the desktop.
    Rect area = screen;
    if (menuBar_) area.a.y = menuBar_->bounds().b.y;
    if (statusLine_) area.b.y = statusLine_->bounds().a.y;
    desktop_ = buildDesktop(area);
    // Later subviews lie in front, so the bars go in after the desktop.
    insert(desktop_);
    if (statusLine_) insert(statusLine_);
    if (menuBar_) insert(menuBar_);
}

StatusLine* Program::buildStatusLine(const Rect& screen) {
    return new StatusLine(Rect(screen.a.x, screen.b.y - 1, screen.b.x, screen.b.y),
                          {{0, 0xFFFF, {{"~Alt-X~ Exit", kbAltX, cmQuit}, {"", kbF10, cmMenu}}}});
}

MenuBar* Program::buildMenuBar(const Rect& screen) {
    return new MenuBar(Rect(screen.a.x, screen.a.y, screen.b.x, screen.a.y + 1), {});
}

Desktop* Program::buildDesktop(const Rect& area) {
    auto* d = new Desktop(area);
    d->options |= ofSelectable;
    return d;
}

std::span<const uint8_t> Program::getPalette() const { return palettes::program; }

uint16_t Program::run() {
    init();
    redrawAll();
    return execute();
}

// Queued events still count as input after the terminal has closed, so they are handled before the
// loop gives up.
bool Program::inputGone() const { return pending_.empty() && terminal_->inputClosed(); }

Group* Program::modalArea() {
    init();
    return desktop_;
}

// ---- windows and dialogs -------------------------------------------------------------

View* Program::validView(View* view) {
    if (!view) return nullptr;
    if (!reportingLowMemory_ && lowMemory()) {
        // Deleting first returns the view's memory before the report needs some for its own box.
        delete view;
        reportingLowMemory_ = true;
        reportOutOfMemory();
        reportingLowMemory_ = false;
        return nullptr;
    }
    if (!view->valid(cmValid)) {
        delete view;
        return nullptr;
    }
    return view;
}

void Program::fitOntoDesktop(View* view) const {
    Point area = desktop_->size();
    Rect r = view->bounds();
    // Size is cut before position: on an 80 by 23 desktop, a 30 by 10 view at (60, 20) keeps its
    // size and moves to (50, 13), while one 90 wide becomes 80 wide at column 0.
    int w = std::min(r.width(), area.x), h = std::min(r.height(), area.y);
    int x = std::clamp(r.a.x, 0, std::max(0, area.x - w)), y = std::clamp(r.a.y, 0, std::max(0, area.y - h));
    view->changeBounds(Rect(x, y, x + w, y + h));
}

Window* Program::insertWindow(Window* window) {
    init();
    if (!validView(window)) return nullptr;
    fitOntoDesktop(window);
    desktop_->insert(window);
    return window;
}

uint16_t Program::executeDialog(Group* dialog, DialogData* data) {
    init();
    // A refused dialog looks to the caller like a cancelled one, and its data stays untouched.
    if (!validView(dialog)) return cmCancel;
    fitOntoDesktop(dialog);
    if (data) dialog->setDialogData(*data);
    uint16_t result = desktop_->execView(dialog);
    // History is recorded and data read back while the dialog still exists; cancelling skips both.
    if (result != cmCancel) {
        message(dialog, evBroadcast, cmRecordHistory);
        if (data) *data = dialog->getDialogData();
    }
    // Not deleted at once, since one of its handlers may still be on the call stack.
    retire(dialog);
    return result;
}

// Asking also repairs: a spent reserve is taken back here when memory allows, so the refusal lasts
// only as long as the shortage.
bool Program::lowMemory() const { return !refillReserve(); }

void Program::reportOutOfMemory() { messageBox("Not enough memory for this operation.", mfError | mfOKButton); }

void Program::retire(View* view) {
    // A view listed twice would be deleted twice.
    if (view && std::find(retired_.begin(), retired_.end(), view) == retired_.end()) retired_.push_back(view);
}

// ---- suspend, resume, signals --------------------------------------------------------

void Program::suspend() { terminal_->suspend(); }

void Program::resume() {
    terminal_->resume();
    // The terminal may have changed size meanwhile; even at the same size this forces a full
    // repaint over the child's output.
    resizeScreen(terminal_->size());
}

ChildResult Program::runSuspended(const std::string& program, const std::vector<std::string>& arguments,
                                  const std::string& message) {
    suspend();
    if (!message.empty()) {
        std::fputs(message.c_str(), stdout);
        std::fputs("\n", stdout);
        // The text must leave the stdio buffer before the child starts writing to the same screen.
        std::fflush(stdout);
    }
    ChildResult result = runChild(program, arguments, [this](pid_t child) {
        // Told to end while the child runs: it goes first, then the program ends.
        if (int signal = terminal_->takeTerminationSignal()) {
            endChild(child);
            terminationRequested(signal);
        }
    });
    resume();
    return result;
}

void Program::dosShell() { runSuspended(shellProgram(), {}, shellMessage); }

// Told to end (hang-up, SIGTERM): the hooks run first (unsaved edits are
// copied beside their files), and say what they did once the screen is back.
void Program::terminationRequested(int signal) {
    std::vector<std::string> report;
    for (const TerminationHook& hook : terminationHooks_) hook(report);
    // std::exit does not destroy local objects, so the terminal is given back explicitly, and
    // before the report is printed.
    terminal_->suspend();
    for (const std::string& line : report) std::fprintf(stderr, "%s\n", line.c_str());
    // SIGTERM, number 15, gives exit status 143.
    std::exit(128 + signal);
}

// ---- events ----------------------------------------------------------------------

void Program::putEvent(const Event& event) { pending_.push_back(event); }

void Program::trackMouse(Event& e) {
    uint64_t now = terminal_->nowMs();
    if (e.what == evMouseDown) {
        // After presses on one cell at 1000 and 1200 ms, the second is a double click and stores
        // time 0, so a third at 1300 ms is far outside the 350 ms limit and counts as single.
        if (!e.mouse.doubleClick && e.mouse.where == lastClickAt_ && now - lastClickTime_ <= doubleClickMs)
            e.mouse.doubleClick = true;
        lastClickAt_ = e.mouse.where;
        lastClickTime_ = e.mouse.doubleClick ? 0 : now;  // a third click starts anew
        // A press that names no button is taken as the left one; a release that names none lets go
        // of all.
        buttonsHeld_ |= e.mouse.buttons ? e.mouse.buttons : mbLeftButton;
        nextAutoTime_ = now + autoRepeatFirstMs;
    } else if (e.what == evMouseUp) {
        buttonsHeld_ = e.mouse.buttons ? uint8_t(buttonsHeld_ & ~e.mouse.buttons) : 0;
    } else if (e.what == evMouseMove) {
        if (e.mouse.buttons == 0) e.mouse.buttons = buttonsHeld_;
        // Movement restarts the long delay, so repeats begin only once the pointer rests.
        nextAutoTime_ = now + autoRepeatFirstMs;
    }
    lastMouse_ = e.mouse.where;
}

void Program::getEvent(Event& event) {
    // Queued events skip idle, so the screen is not refreshed between them.
    if (!pending_.empty()) {
        event = pending_.front();
        pending_.erase(pending_.begin());
        return;
    }
    for (;;) {
        if (int signal = terminal_->takeTerminationSignal()) terminationRequested(signal);
        idle();
        if (terminal_->inputClosed()) {
            event.clear();
            return;
        }
        int timeout = -1;
        uint64_t now = terminal_->nowMs();
        // With a button held, the wait ends when the next repeat is due: 250 ms if that is at 5350
        // and now is 5100.
        if (buttonsHeld_) timeout = nextAutoTime_ > now ? int(nextAutoTime_ - now) : 0;
        Event e;
        if (!terminal_->nextEvent(e, timeout)) {
            now = terminal_->nowMs();
            if (buttonsHeld_ && now >= nextAutoTime_) {
                // A button held still repeats (scroll bar arrows, drags at an edge).
                event = Event::mouseEvent(evMouseAuto, lastMouse_, buttonsHeld_);
                nextAutoTime_ = now + autoRepeatNextMs;
                return;
            }
            continue;
        }
        if (e.what == evResize) {
            // A resize event carries the new size in the mouse position field; it is dealt with
            // here and not passed on.
            resizeScreen(e.mouse.where);
            continue;
        }
        if (e.what & evMouse) trackMouse(e);
        event = e;
        return;
    }
}

void Program::handleEvent(Event& event) {
    // Only the top-level loop comes here: no handler of a retired view is running.
    for (View* v : retired_) delete v;
    retired_.clear();

    // Views go first; the code below sees only what they left uncleared.
    Group::handleEvent(event);
    if (event.what == evKeyDown) {
        char c = altCharOf(event.key.keyCode);
        // Alt-5 broadcasts the number 5 to the desktop, and the key is consumed whether or not a
        // window answers.
        if (c >= '1' && c <= '9') {
            message(desktop_, evBroadcast, cmSelectWindowNum, nullptr, c - '0');
            clearEvent(event);
        }
    } else if (event.what == evCommand) {
        switch (event.message.command) {
        case cmQuit:
            endModal(cmQuit);
            clearEvent(event);
            break;
        case cmTile:
            desktop_->tile(desktop_->extent());
            clearEvent(event);
            break;
        case cmCascade:
            desktop_->cascade(desktop_->extent());
            clearEvent(event);
            break;
        case cmDosShell:
            dosShell();
            clearEvent(event);
            break;
        }
    }
}

bool Program::valid(uint16_t command) {
    if (command != cmQuit || !desktop_) return Group::valid(command);
    // Hidden windows (a clipboard) are never asked.
    std::vector<View*> views = desktop_->subviews();
    // The list is a copy because asking a window may change the desktop's own; the owner test
    // skips views removed meanwhile. The first refusal stops the quit.
    for (View* v : views)
        if (v->owner() == desktop_ && v->getState(sfVisible) && !v->valid(cmQuit)) return false;
    return true;
}

// ---- screen ----------------------------------------------------------------------

void Program::resizeScreen(Point size) {
    size.x = std::max(size.x, 1);
    size.y = std::max(size.y, 1);
    screenSize_ = size;
    changeBounds(Rect({0, 0}, size));
    redrawAll();
}

void Program::redrawAll() {
    shown_.assign(size_t(screenSize_.x) * screenSize_.y, invalidCell);
    redrawWanted_ = true;
}

void Program::updateWindowCommands() {
    if (!desktop_) return;
    Window* w = desktop_->activeWindow();
    // Without an active window the flags are 0, which disables all five commands.
    uint8_t flags = w ? w->flags : 0;
    setCommandEnabled(cmClose, flags & wfClose);
    setCommandEnabled(cmZoom, flags & wfZoom);
    setCommandEnabled(cmResize, flags & (wfMove | wfGrow));
    bool several = w && desktop_->windows().size() > 1;
    setCommandEnabled(cmNext, several);
    setCommandEnabled(cmPrev, several);
}

void Program::idle() {
    // This comes first because it may change the command set, and painting comes last so that it
    // shows the result of the other steps.
    updateWindowCommands();
    if (commandSetChanged_) {
        // Cleared before the broadcast, so a change made by a receiver is kept for the next idle.
        commandSetChanged_ = false;
        message(this, evBroadcast, cmCommandSetChanged);
    }
    if (statusLine_) statusLine_->update(menuBar_ && menuBar_->isOpen() ? menuBar_->selectionHelpCtx() : getHelpCtx());
    if (redrawWanted_) refreshScreen();
}

void Program::placeCursor() {
    View* leaf = this;
    // Follows the current view of each group down to the innermost one, whose cursor is the one
    // shown.
    while (auto* g = dynamic_cast<Group*>(leaf)) {
        if (!g->current()) break;
        leaf = g->current();
    }
    CursorShape shape = CursorShape::hidden;
    Point at = leaf->makeGlobal(leaf->cursor());
    if (leaf != this && leaf->getState(sfCursorVis | sfFocused) && leaf->extent().contains(leaf->cursor())) {
        shape = leaf->getState(sfCursorIns) ? CursorShape::block : CursorShape::underline;
        // Hidden when any view in front of the chain covers it, or an owner clips it.
        for (View* v = leaf; v->owner() && shape != CursorShape::hidden; v = v->owner()) {
            Group* g = v->owner();
            Point local = g->makeLocal(at);
            if (!g->subviewArea(*v).contains(local)) shape = CursorShape::hidden;
            const auto& subs = g->subviews();
            auto it = std::find(subs.begin(), subs.end(), v);
            for (++it; it != subs.end(); ++it)
                if ((*it)->getState(sfVisible) && (*it)->bounds().contains(local)) shape = CursorShape::hidden;
        }
    }
    terminal_->setCursor(at, shape);
}

void Program::refreshScreen() {
    int w = screenSize_.x, h = screenSize_.y;
    size_t cells = size_t(w) * h;
    if (frame_.size() != cells) frame_.resize(cells);
    clearFrame(frame_);
    // After a size change the old copy no longer matches by position, so everything is sent again.
    if (shown_.size() != cells) shown_.assign(cells, invalidCell);
    Canvas canvas{frame_.data(), w, h, Rect(0, 0, w, h), {0, 0}};
    drawTo(canvas);
    redrawWanted_ = false;  // what drawing itself asked for is already there
    // Only the runs of changed cells go to the terminal.
    for (int y = 0; y < h; ++y) {
        const Cell* now = &frame_[size_t(y) * w];
        Cell* was = &shown_[size_t(y) * w];
        if (std::memcmp(now, was, size_t(w) * sizeof(Cell)) == 0) continue;
        int x = 0;
        while (x < w) {
            if (now[x] == was[x]) {
                ++x;
                continue;
            }
            // If cells 3, 4, 5 and 9 of a row differ, two writes result: three cells from column 3
            // and one from column 9. Each run is copied to shown_ at once to keep it equal to the
            // terminal.
            int start = x;
            while (x < w && !(now[x] == was[x])) ++x;
            terminal_->writeRow(start, y, now + start, x - start);
            std::copy(now + start, now + x, was + start);
        }
    }
    // Set after the rows, so that writing them cannot decide where the cursor ends up.
    placeCursor();
    terminal_->flush();
}

}  // namespace tui
