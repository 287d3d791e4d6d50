/*
 * Provides the menu items, the bar and its drop-down box, and the loop that turns keys and mouse
 * actions into a command. MenuBar::run() holds the loop: each pass lets syncBox() match the box to
 * the selected menu, waits for an event and hands it to runKey(), runMouse() or runRelease().
 * These steps only change selected_, the box's selection and the Run record, so the box is created
 * and destroyed nowhere but between events. The command goes back to handleEvent(), which posts it
 * once the box is closed.
 */
#include "tui/app/menu_bar.h"

#include <algorithm>
#include <cctype>

#include "tui/terminal/box_chars.h"
#include "tui/views/group.h"
#include "tui/views/host.h"
#include "tui/views/palettes.h"

namespace tui {

// Menu colours (entries of palettes::menu).
enum MenuColour { mcNormal = 1, mcDisabled, mcHot, mcSelected, mcSelectedDisabled, mcSelectedHot };

// Submenus are enabled without looking at a command; other items follow the state of theirs.
bool MenuItem::enabled() const { return isSubmenu() || View::commandEnabled(command); }

MenuItem menuItem(std::string caption, uint16_t command, uint16_t keyCode, std::string keyLabel, uint16_t helpCtx) {
    MenuItem item;
    item.caption = std::move(caption);
    item.command = command;
    item.keyCode = keyCode;
    item.keyLabel = std::move(keyLabel);
    item.helpCtx = helpCtx;
    return item;
}

MenuItem subMenu(std::string caption, std::vector<MenuItem> items, uint16_t helpCtx) {
    MenuItem item;
    item.caption = std::move(caption);
    item.submenu = std::move(items);
    item.helpCtx = helpCtx;
    return item;
}

// Builds an item with nothing set, which is what a separator is.
MenuItem menuSeparator() { return MenuItem{}; }

// Goes through the tree in order, submenus included, and returns the first item with this key or
// null. Disabled items are found too, so the caller decides what they mean. The result points into
// the menus passed in.
const MenuItem* findItemByKey(const std::vector<MenuItem>& menus, uint16_t key) {
    for (const MenuItem& item : menus) {
        if (item.isSubmenu()) {
            if (const MenuItem* found = findItemByKey(item.submenu, key)) return found;
        } else if (!item.isSeparator() && item.keyCode != kbNoKey && item.keyCode == key) {
            return &item;
        }
    }
    return nullptr;
}

namespace {

// The letter a key stands for in a menu: Alt+letter or a plain letter.
char menuLetter(const Event& e) {
    if (char c = altCharOf(e.key.keyCode)) return c;
    uint8_t ch = e.key.charCode();
    // Letters are compared in upper case, so 'x' becomes 'X'. Space, control characters and
    // anything outside ASCII give 0.
    return ch > ' ' && ch < 0x80 ? char(std::toupper(ch)) : 0;
}

}  // namespace

// ---- MenuBox -------------------------------------------------------------------

namespace {

// Works from the wanted corner and the screen alone, so the constructor and calcBounds() get the
// same layout.
Rect boxBounds(Point topLeft, const std::vector<MenuItem>& items, int screenWidth, int screenHeight) {
    int captionWidth = 0, labelWidth = 0;
    for (const MenuItem& item : items) {
        captionWidth = std::max(captionWidth, hotTextWidth(item.caption));
        labelWidth = std::max(labelWidth, int(item.keyLabel.size()));
    }
    // Frame and blanks take 4 columns, and labels, if there are any, their width plus 3. Captions
    // up to 12 wide with labels up to 6 give 25.
    int width = captionWidth + (labelWidth ? labelWidth + 3 : 0) + 4;
    // The box stays under the bar; on a short screen it shows fewer rows and scrolls.
    int room = std::max(3, screenHeight - topLeft.y - 1);
    // One row per item and two for the frame. With the corner on row 1 of a 10-row screen room is
    // 8, so 12 items show 6 at a time.
    int height = std::min(int(items.size()) + 2, room);
    // Moves the box left when it would not fit with two columns to spare, but not past column 0.
    int x = std::max(0, std::min(topLeft.x, screenWidth - width - 2));
    return Rect(x, topLeft.y, x + width, topLeft.y + height);
}

}  // namespace

MenuBox::MenuBox(Point topLeft, const std::vector<MenuItem>& items, int screenWidth, int screenHeight)
    : View(boxBounds(topLeft, items, screenWidth, screenHeight)), items_(items), anchor_(topLeft) {
    state_ |= sfShadow;
    // Puts the selection on the first item that is not a separator.
    moveSelection(0);
}

// A resized screen lays the open box out again from its caption.
Rect MenuBox::calcBounds(Point) const {
    // Starts from anchor_, the corner first asked for, not from the shifted position. A box 22
    // wide anchored at 60 sits at 56 on 80 columns and returns to 60 on 100.
    Point screen = owner()->size();
    return boxBounds(anchor_, items_, screen.x, screen.y);
}

// Takes a step of 1 or -1, wraps round at both ends and skips separators; 0 looks for the first
// item that can be selected.
void MenuBox::moveSelection(int step) {
    int n = int(items_.size());
    if (n == 0) return;
    int i = std::clamp(selected, 0, n - 1);
    // Backs up one place so that the forward step below lands on the current item first and moves
    // on only from a separator.
    if (step == 0) step = 1, i = (i - 1 + n) % n;
    // The limit ends the search when the list holds nothing but separators.
    for (int tries = 0; tries < n; ++tries) {
        i = (i + step + n) % n;
        if (!items_[i].isSeparator()) break;
    }
    selected = i;
    drawView();
}

// Turns a screen position into an item index, counting the scrolled-off items: on row 3 with top_
// at 2 it is 4. The frame and everything outside give -1.
int MenuBox::itemAt(Point global) const {
    Point p = makeLocal(global);
    if (p.x < 1 || p.x >= size_.x - 1 || p.y < 1 || p.y > shownRows()) return -1;
    return top_ + p.y - 1;
}

// Scrolls so that the selected item is among the shown rows.
void MenuBox::keepSelectionShown() {
    int rows = shownRows();
    if (selected < top_) top_ = selected;
    // Scrolls down just far enough to make the selection the bottom row: item 7 in 4 rows gives
    // top_ 4.
    if (selected >= top_ + rows) top_ = selected - rows + 1;
    // Stops at the last full page, or at 0 when there is nothing to scroll.
    top_ = std::clamp(top_, 0, std::max(0, int(items_.size()) - rows));
}

// The letter must be in upper case. A disabled item can be returned, which choose() then refuses.
int MenuBox::hotItem(char letter) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (!items_[i].isSeparator() && hotLetter(items_[i].caption) == letter) return int(i);
    return -1;
}

// A frame row: its corners and the line between them.
void MenuBox::drawFrameRow(DrawBuffer& line, int y, uint8_t left, uint8_t right, uint8_t mark) {
    uint8_t normal = getColor(mcNormal);
    line.fill(0, size_.x, boxHorizontal, normal);
    line[0] = {left, normal};
    line[size_.x - 1] = {right, normal};
    // A mark of 0 means none. The width test keeps the mark off the left corner in a very narrow
    // box.
    if (mark && size_.x > 2) line[size_.x - 2] = {mark, normal};
    writeLine(0, y, size_.x, 1, line);
}

// A separator is a frame row joined to the sides.
void MenuBox::drawItem(DrawBuffer& line, int y, const MenuItem& item, bool selectedItem) {
    if (item.isSeparator()) {
        drawFrameRow(line, y, boxTeeRight, boxTeeLeft, 0);
        return;
    }
    uint8_t normal = getColor(mcNormal);
    bool on = item.enabled();
    uint8_t attr = getColor(selectedItem ? (on ? mcSelected : mcSelectedDisabled) : (on ? mcNormal : mcDisabled));
    // For a disabled item the hot letter has the colour of the rest, so no letter is offered.
    uint8_t hot = on ? getColor(selectedItem ? mcSelectedHot : mcHot) : attr;
    line.fill(0, size_.x, ' ', attr);
    line[0] = {boxVertical, normal};
    line[size_.x - 1] = {boxVertical, normal};
    line.putHotText(2, item.caption, attr, hot);
    if (item.isSubmenu())
        line[size_.x - 3] = {markRight, attr};
    else
        line.putText(size_.x - 2 - int(item.keyLabel.size()), item.keyLabel, attr);
    writeLine(0, y, size_.x, 1, line);
}

// A box that scrolls marks the hidden items: ▲ on the top row, ▼ on the bottom one.
void MenuBox::draw() {
    // Comes first, because the marks and the rows below depend on top_. It belongs in draw() since
    // the key and mouse steps set the selection without scrolling.
    keepSelectionShown();
    int rows = shownRows();
    DrawBuffer line(size_.x);
    drawFrameRow(line, 0, boxTopLeft, boxTopRight, top_ > 0 ? markUp : 0);
    for (int row = 0; row < rows; ++row) drawItem(line, row + 1, items_[size_t(top_ + row)], top_ + row == selected);
    // With 12 items in 5 rows the mark shows at top_ 5, as 10 < 12, and goes away at 7.
    bool hiddenBelow = top_ + rows < int(items_.size());
    drawFrameRow(line, size_.y - 1, boxBottomLeft, boxBottomRight, hiddenBelow ? markDown : 0);
}

std::span<const uint8_t> MenuBox::getPalette() const { return palettes::menu; }

// ---- MenuBar -------------------------------------------------------------------

MenuBar::MenuBar(const Rect& bounds, std::vector<MenuItem> menus) : View(bounds), menus_(std::move(menus)) {
    growMode = gfGrowHiX;
    options |= ofPreProcess;
    eventMask |= evBroadcast;
}

// Adds up the captions before this one, each with a blank on both sides, from column 1. Widths of
// 4 and 6 put the third caption at 1 + 6 + 8 = 15.
int MenuBar::captionX(int index) const {
    int x = 1;
    for (int i = 0; i < index; ++i) x += hotTextWidth(menus_[i].caption) + 2;
    return x;
}

// The areas match those captionX() and draw() use, blanks included, so a click beside a caption's
// text still hits it.
int MenuBar::itemAt(Point global) const {
    Point p = makeLocal(global);
    if (p.y != 0) return -1;
    for (int i = 0; i < int(menus_.size()); ++i) {
        int x = captionX(i);
        if (p.x >= x && p.x < x + hotTextWidth(menus_[i].caption) + 2) return i;
    }
    return -1;
}

void MenuBar::draw() {
    DrawBuffer line(size_.x);
    line.fill(0, size_.x, ' ', getColor(mcNormal));
    for (int i = 0; i < int(menus_.size()); ++i) {
        // selected_ outlives a run, so running_ has to be tested as well.
        bool sel = running_ && i == selected_;
        bool on = menus_[i].enabled();
        uint8_t attr = getColor(sel ? (on ? mcSelected : mcSelectedDisabled) : (on ? mcNormal : mcDisabled));
        uint8_t hot = on ? getColor(sel ? mcSelectedHot : mcHot) : attr;
        int x = captionX(i);
        line.fill(x, hotTextWidth(menus_[i].caption) + 2, ' ', attr);
        line.putHotText(x + 1, menus_[i].caption, attr, hot);
    }
    writeLine(0, 0, size_.x, 1, line);
}

std::span<const uint8_t> MenuBar::getPalette() const { return palettes::menu; }

void MenuBar::handleEvent(Event& event) {
    View::handleEvent(event);
    // run() reads events itself; one that still arrives here must not begin another run.
    if (running_) return;
    switch (event.what) {
    case evCommand:
        if (event.message.command == cmMenu) {
            // Consumed before the loop starts, as run() does not return until the menus close. It
            // gives 0 when the user left without choosing.
            clearEvent(event);
            if (uint16_t cmd = run(0, false)) putEvent(Event::command(cmd));
        }
        break;
    case evKeyDown: {
        char letter = altCharOf(event.key.keyCode);
        // Alt with a caption's letter opens that menu and goes before any item's shortcut key; a
        // letter of 0 skips the search.
        for (int i = 0; letter && i < int(menus_.size()); ++i)
            if (hotLetter(menus_[i].caption) == letter) {
                clearEvent(event);
                if (uint16_t cmd = run(i, true)) putEvent(Event::command(cmd));
                return;
            }
        const MenuItem* item = findItemByKey(menus_, event.key.keyCode);
        // A shortcut works without opening the menus. When its item is disabled the event is
        // passed on uncleared.
        if (item && item->enabled()) {
            clearEvent(event);
            putEvent(Event::command(item->command));
        }
        break;
    }
    case evMouseDown:
        if (mouseInView(event.mouse.where)) {
            int i = itemAt(event.mouse.where);
            // run() takes the click by pointer, so a copy is kept before the event is cleared.
            Event click = event;
            clearEvent(event);
            // Beside the captions i is -1: the menus become active on the first one, without a
            // box.
            if (uint16_t cmd = run(i < 0 ? 0 : i, i >= 0, &click)) putEvent(Event::command(cmd));
        }
        break;
    }
}

// Answers for the item selected in the box, or for the menu when no box is open. Outside a run
// there is no context.
uint16_t MenuBar::selectionHelpCtx() const {
    if (!running_ || selected_ < 0) return hcNoContext;
    if (box_ && box_->selected >= 0 && box_->selected < int(box_->items().size()))
        return box_->items()[box_->selected].helpCtx;
    return menus_[selected_].helpCtx;
}

// The state of one run of the menus, and its steps.
struct MenuBar::Run {
    bool open;             // the selected menu shows its box
    bool openedAtOnce;     // Esc then leaves at once instead of folding the box
    bool movedSinceClick;  // a run started by a click treats the release like a drag's end
    int boxFor = -1;       // the menu the box (box_) shows
    // 0 stands for no choice, and handleEvent() then posts nothing.
    uint16_t result = 0;
    bool done = false;
};

void MenuBar::closeBox(Run& run) {
    // The owner holds the box, not the bar, so the owner destroys it. Clearing box_ and boxFor
    // together makes syncBox() build a new one when needed.
    if (box_) owner()->destroy(box_);
    box_ = nullptr;
    run.boxFor = -1;
}

// The box follows the selected menu while the menus are open.
void MenuBar::syncBox(Run& run) {
    if (!run.open || !menus_[selected_].isSubmenu()) {
        closeBox(run);
        return;
    }
    // Keeps the box, with its selection and scroll position, as long as the menu is the same.
    if (run.boxFor == selected_) return;
    // The former menu's box has to go before box_ is overwritten, or it would stay on the screen
    // with nothing pointing to it.
    closeBox(run);
    Point screen = owner()->size();
    // The corner is the row below the bar, one column left of the caption's area. It also becomes
    // the box's anchor for a later resize.
    box_ = new MenuBox(makeGlobal({captionX(selected_) - 1, 1}), menus_[selected_].submenu, screen.x, screen.y);
    owner()->insert(box_);
    run.boxFor = selected_;
}

// The one place that sets a result. Separators, submenus and disabled items are ignored, which
// leaves the menus open.
void MenuBar::choose(Run& run, const MenuItem& item) {
    if (item.isSeparator() || item.isSubmenu() || !item.enabled()) return;
    run.result = item.command;
    run.done = true;
}

void MenuBar::runKey(Run& run, const Event& e) {
    // The local pointer stays valid throughout: a key only sets run.open or selected_, and the box
    // is replaced on the next pass.
    MenuBox* box = box_;
    int count = int(menus_.size());
    switch (e.key.keyCode) {
    case kbEsc:
        // After a start with the box closed, the first Esc folds the box and the next one leaves.
        if (box && !run.openedAtOnce)
            run.open = false;
        else
            run.done = true;
        run.openedAtOnce = false;
        break;
    // count - 1 steps forward equal one step back without a negative value: from 0 of 4 to 3.
    case kbLeft: selected_ = (selected_ + count - 1) % count; break;
    case kbRight: selected_ = (selected_ + 1) % count; break;
    case kbDown:
    case kbEnter:
        if (!box)
            run.open = true;
        else if (e.key.keyCode == kbDown)
            box->moveSelection(1);
        else
            choose(run, box->items()[box->selected]);
        break;
    case kbUp:
        if (box) box->moveSelection(-1);
        break;
    // Home and End: one step on from the other end, so that the selection
    // wraps onto the first (or last) item that is not a separator.
    case kbHome:
        if (box) box->selected = int(box->items().size()) - 1, box->moveSelection(1);
        break;
    case kbEnd:
        if (box) box->selected = 0, box->moveSelection(-1);
        break;
    default: runLetterKey(run, e); break;
    }
}

// An item's own key chooses it from here too (Esc, then F3); a letter picks
// an item of the open box, Alt+letter (or a letter with no box) a menu.
void MenuBar::runLetterKey(Run& run, const Event& e) {
    // Returns even when choose() refuses a disabled item, so its key is not read as a letter as
    // well.
    if (const MenuItem* item = findItemByKey(menus_, e.key.keyCode)) {
        choose(run, *item);
        return;
    }
    char letter = menuLetter(e);
    if (!letter) return;
    // A plain letter without a match in the open box does nothing; the bar's captions answer only
    // to Alt then.
    if (box_ && !altCharOf(e.key.keyCode)) {
        int i = box_->hotItem(letter);
        if (i >= 0) {
            // Set before choosing, so the selection moves to a disabled item although nothing is
            // chosen.
            box_->selected = i;
            choose(run, box_->items()[i]);
        }
        return;
    }
    for (int i = 0; i < int(menus_.size()); ++i)
        if (hotLetter(menus_[i].caption) == letter) {
            selected_ = i;
            run.open = true;
        }
}

// Presses, moves and auto-repeats: the bar's captions open, the box's rows
// highlight, a press elsewhere leaves.
void MenuBar::runMouse(Run& run, const Event& e) {
    int onBar = itemAt(e.mouse.where);
    int inBox = box_ ? box_->itemAt(e.mouse.where) : -1;
    // Any movement or auto-repeat turns the opening click into a drag, whose release outside ends
    // the run.
    if (e.what != evMouseDown) run.movedSinceClick = true;
    if (onBar >= 0) {
        if (e.what == evMouseDown && onBar == selected_ && box_) {
            run.open = false;  // a second click on an open caption folds it
        } else {
            selected_ = onBar;
            run.open = true;
        }
    } else if (inBox >= 0) {
        // Passing over a separator keeps the previous item selected.
        if (!box_->items()[inBox].isSeparator()) box_->selected = inBox;
    } else if (e.what == evMouseDown && !(box_ && box_->mouseInView(e.mouse.where))) {
        run.done = true;
    }
}

// Letting go over an item chooses it. Elsewhere the run ends only if the pointer has moved since
// the opening click; over a caption or the box's frame it goes on.
void MenuBar::runRelease(Run& run, const Event& e) {
    int inBox = box_ ? box_->itemAt(e.mouse.where) : -1;
    if (inBox >= 0)
        choose(run, box_->items()[inBox]);
    else if (itemAt(e.mouse.where) < 0 && run.movedSinceClick && !(box_ && box_->mouseInView(e.mouse.where)))
        run.done = true;
}

uint16_t MenuBar::run(int selectIndex, bool openAtOnce, const Event* startClick) {
    Host* host = Host::current();
    // The box needs an owner to be inserted into, and the clamp below needs at least one menu.
    if (!host || !owner() || menus_.empty()) return 0;
    running_ = true;
    selected_ = std::clamp(selectIndex, 0, int(menus_.size()) - 1);
    // Filled by position: open, openedAtOnce, movedSinceClick. Reordering the fields of Run would
    // silently change their meaning, as all three are bool.
    Run run{openAtOnce, openAtOnce, startClick == nullptr};
    while (!run.done) {
        // Brings the box into line with what the last event changed, before the next one is waited
        // for.
        syncBox(run);
        drawView();
        Event e;
        getEvent(e);
        if (e.what == evNothing) {
            // Leaves with result 0 when no input can come any more; otherwise an empty event just
            // starts another pass.
            if (host->inputGone()) break;
        } else if (e.what == evKeyDown) {
            runKey(run, e);
        } else if (e.what & (evMouseDown | evMouseMove | evMouseAuto)) {
            runMouse(run, e);
        } else if (e.what == evMouseUp) {
            runRelease(run, e);
        }
    }
    // Also needed after the break above, so that no way out of the loop leaves a box behind.
    closeBox(run);
    // Must precede the draw, or the caption would stay highlighted.
    running_ = false;
    drawView();
    return run.result;
}

}  // namespace tui
