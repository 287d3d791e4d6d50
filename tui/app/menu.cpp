/*
 * Builds menu trees, draws a menu bar with a drop-down box, and turns keys and mouse actions into
 * one command. A menu command, Alt with a caption's letter or a click makes handleEvent() start
 * run(), which reads events in its own loop until an item is chosen or the user leaves. The loop
 * keeps its state in locals and shares the box with selectionHelpCtx() through box_. The chosen
 * command is posted after run() has returned, when the box is gone; an item's shortcut key is
 * posted without opening anything.
 */
#include "tui/app/menu.h"

#include <algorithm>
#include <cctype>

#include "tui/views/palettes.h"
#include "tui/app/program.h"

namespace tui {

// Menu colours (entries of palettes::menu).
enum MenuColour { mcNormal = 1, mcDisabled, mcHot, mcSelected, mcSelectedDisabled, mcSelectedHot };

// A submenu counts as enabled whatever its command field holds.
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

// An item left at its defaults is the separator.
MenuItem menuSeparator() { return MenuItem{}; }

// Searches depth first and returns the first match, disabled or not, so callers must test
// enabled() themselves. The pointer refers into the given tree and lasts only as long as that tree
// is unchanged.
const MenuItem* findItemByKey(const std::vector<MenuItem>& menus, uint16_t key) {
    for (const MenuItem& item : menus) {
        if (item.isSubmenu()) {
            // A submenu without a match does not end the search; the items after it are still
            // tried.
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
    // Alt is tried first, since such a key need not carry a character.
    if (char c = altCharOf(e.key.keyCode)) return c;
    uint8_t ch = e.key.charCode();
    // Upper case, to compare with hotLetter(): 'f' gives 'F'. Space, control characters and bytes
    // from 0x80 give 0, meaning no letter.
    return ch > ' ' && ch < 0x80 ? char(std::toupper(ch)) : 0;
}

}  // namespace

// ---- MenuBox -------------------------------------------------------------------

namespace {

// Sizes the box by its widest caption and widest key label, then fits it to the screen.
Rect boxBounds(Point topLeft, const std::vector<MenuItem>& items, int screenWidth, int screenHeight) {
    int captionWidth = 0, labelWidth = 0;
    for (const MenuItem& item : items) {
        captionWidth = std::max(captionWidth, hotTextWidth(item.caption));
        labelWidth = std::max(labelWidth, int(item.keyLabel.size()));
    }
    // The 4 is a frame column and a blank on both sides, the 3 a gap before the labels. A caption
    // of 10 and a label of 5 make 22.
    int width = captionWidth + (labelWidth ? labelWidth + 3 : 0) + 4;
    // The box stays under the bar; on a short screen it shows fewer rows and scrolls.
    int room = std::max(3, screenHeight - topLeft.y - 1);
    // Two rows go to the frame; the minimum room of 3 still shows one item.
    int height = std::min(int(items.size()) + 2, room);
    // A box too far right is shifted left until two columns stay free beside it: at width 22 on 80
    // columns x is at most 56. It does not go below 0, even when the box is wider than the screen.
    int x = std::max(0, std::min(topLeft.x, screenWidth - width - 2));
    return Rect(x, topLeft.y, x + width, topLeft.y + height);
}

}  // namespace

MenuBox::MenuBox(Point topLeft, const std::vector<MenuItem>& items, int screenWidth, int screenHeight)
    : View(boxBounds(topLeft, items, screenWidth, screenHeight)), items_(items) {
    state_ |= sfShadow;
    // A step of 0 settles on the first item that is not a separator.
    moveSelection(0);
}

// Moves the selection by one item up or down, wrapping at the ends and passing over separators.
// Disabled items can be selected; choosing them is refused elsewhere.
void MenuBox::moveSelection(int step) {
    int n = int(items_.size());
    if (n == 0) return;
    int i = std::clamp(selected, 0, n - 1);
    // Steps back one and then forward, so the starting item itself is tested first: from 0 of 5, i
    // becomes 4 and the loop returns it to 0.
    if (step == 0) step = 1, i = (i - 1 + n) % n;
    // At most n tries, or a list of separators alone would loop for ever.
    for (int tries = 0; tries < n; ++tries) {
        // Adding n keeps the sum from going negative when step is -1 at item 0.
        i = (i + step + n) % n;
        if (!items_[i].isSeparator()) break;
    }
    selected = i;
    drawView();
}

// Gives the index of the item under a screen position, or -1 on the frame and outside. With top_
// at 4, row 2 of the box is item 5.
int MenuBox::itemAt(Point global) const {
    Point p = makeLocal(global);
    if (p.x < 1 || p.x >= size_.x - 1 || p.y < 1 || p.y > shownRows()) return -1;
    return top_ + p.y - 1;
}

// Scrolls so that the selected item is among the shown rows.
void MenuBox::keepSelectionShown() {
    int rows = shownRows();
    if (selected < top_) top_ = selected;
    // The least scroll that shows the item: with 5 rows and item 9 selected, top_ becomes 5 and
    // the rows show 5 to 9.
    if (selected >= top_ + rows) top_ = selected - rows + 1;
    // Keeps the last page full and top_ from going negative when all items fit.
    top_ = std::clamp(top_, 0, std::max(0, int(items_.size()) - rows));
}

// Expects the letter in upper case, as menuLetter() gives it. The first match wins, and it may be
// disabled.
int MenuBox::hotItem(char letter) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (!items_[i].isSeparator() && hotLetter(items_[i].caption) == letter) return int(i);
    return -1;
}

void MenuBox::draw() {
    uint8_t normal = getColor(mcNormal);
    DrawBuffer line(size_.x);
    line.fill(0, size_.x, 0xC4, normal);
    line[0] = {0xDA, normal};
    line[size_.x - 1] = {0xBF, normal};
    writeLine(0, 0, size_.x, 1, line);
    // Has to come before the rows are read, since they index items_ from top_. Done at each draw
    // because run() also sets the selection directly.
    keepSelectionShown();
    for (int row = 0; row < shownRows(); ++row) {
        size_t i = size_t(top_ + row);
        const MenuItem& item = items_[i];
        int y = row + 1;
        if (item.isSeparator()) {
            line.fill(0, size_.x, 0xC4, normal);
            line[0] = {0xC3, normal};
            line[size_.x - 1] = {0xB4, normal};
        } else {
            bool sel = int(i) == selected;
            bool on = item.enabled();
            uint8_t attr = getColor(sel ? (on ? mcSelected : mcSelectedDisabled) : (on ? mcNormal : mcDisabled));
            // A disabled item gets no highlighted letter: its hot colour equals its text colour.
            uint8_t hot = on ? getColor(sel ? mcSelectedHot : mcHot) : attr;
            line.fill(0, size_.x, ' ', attr);
            line[0] = {0xB3, normal};
            line[size_.x - 1] = {0xB3, normal};
            line.putHotText(2, item.caption, attr, hot);
            if (item.isSubmenu())
                line[size_.x - 3] = {0x10, attr};
            else
                line.putText(size_.x - 2 - int(item.keyLabel.size()), item.keyLabel, attr);
        }
        writeLine(0, y, size_.x, 1, line);
    }
    line.fill(0, size_.x, 0xC4, normal);
    line[0] = {0xC0, normal};
    line[size_.x - 1] = {0xD9, normal};
    writeLine(0, size_.y - 1, size_.x, 1, line);
}

std::span<const uint8_t> MenuBox::getPalette() const { return palettes::menu; }

// ---- MenuBar -------------------------------------------------------------------

MenuBar::MenuBar(const Rect& bounds, std::vector<MenuItem> menus) : View(bounds), menus_(std::move(menus)) {
    growMode = gfGrowHiX;
    options |= ofPreProcess;
    eventMask |= evBroadcast;
}

// The bar starts at column 1 and a caption takes its width plus a blank on both sides. After a
// first caption of width 4 the second starts at 7.
int MenuBar::captionX(int index) const {
    int x = 1;
    for (int i = 0; i < index; ++i) x += hotTextWidth(menus_[i].caption) + 2;
    return x;
}

// Uses the same widths as captionX(), so the captions' areas touch without gaps. Returns -1 off
// the bar's row, left of the first caption and past the last.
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
        // The highlight shows only during a run; selected_ keeps its value afterwards.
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
    // Events that reach the bar while run() is looping must not start a second run inside the
    // first.
    if (running_) return;
    switch (event.what) {
    case evCommand:
        if (event.message.command == cmMenu) {
            // Cleared before the run, because run() returns only when the user is finished. A
            // result of 0 means nothing was chosen and nothing is posted.
            clearEvent(event);
            if (uint16_t cmd = run(0, false)) putEvent(Event::command(cmd));
        }
        break;
    case evKeyDown: {
        char letter = altCharOf(event.key.keyCode);
        // A key without an Alt letter gives 0 and skips the loop. Captions are tried before the
        // items' shortcut keys.
        for (int i = 0; letter && i < int(menus_.size()); ++i)
            if (hotLetter(menus_[i].caption) == letter) {
                clearEvent(event);
                if (uint16_t cmd = run(i, true)) putEvent(Event::command(cmd));
                return;
            }
        const MenuItem* item = findItemByKey(menus_, event.key.keyCode);
        // The key of a disabled item is left uncleared, so other views can still use it.
        if (item && item->enabled()) {
            clearEvent(event);
            putEvent(Event::command(item->command));
        }
        break;
    }
    case evMouseDown:
        if (mouseInView(event.mouse.where)) {
            int i = itemAt(event.mouse.where);
            // Copied first, since run() is given a pointer to the click and the event itself is
            // cleared.
            Event click = event;
            clearEvent(event);
            // A click on an empty part of the bar starts at the first menu with its box closed.
            if (uint16_t cmd = run(i < 0 ? 0 : i, i >= 0, &click)) putEvent(Event::command(cmd));
        }
        break;
    }
}

// The selected item's context goes before that of its menu. The range check covers a box without a
// usable selection.
uint16_t MenuBar::selectionHelpCtx() const {
    if (!running_ || selected_ < 0) return hcNoContext;
    if (box_ && box_->selected >= 0 && box_->selected < int(box_->items().size()))
        return box_->items()[box_->selected].helpCtx;
    return menus_[selected_].helpCtx;
}

uint16_t MenuBar::run(int selectIndex, bool openAtOnce, const Event* startClick) {
    // A run started by a click treats the release like a drag's end.
    Program* app = Program::application();
    // Without an application there is nothing to hold the box, and without menus no valid
    // selected_.
    if (!app || menus_.empty()) return 0;
    running_ = true;
    selected_ = std::clamp(selectIndex, 0, int(menus_.size()) - 1);
    bool open = openAtOnce;
    // False only for a run begun by a click. The release of a click on an empty part of the bar
    // then leaves the menus active instead of ending them at once.
    bool movedSinceClick = startClick == nullptr;
    MenuBox* box = nullptr;
    int boxFor = -1;
    uint16_t result = 0;
    bool done = false;

    auto closeBox = [&] {
        // The box is destroyed here and both pointers dropped with it, so that selectionHelpCtx()
        // cannot read a deleted view.
        if (box) app->destroy(box);
        box = nullptr;
        box_ = nullptr;
        boxFor = -1;
    };
    auto syncBox = [&] {
        if (open && menus_[selected_].isSubmenu()) {
            // The right box is already up; rebuilding it on each pass would lose its selection.
            if (boxFor == selected_) return;
            closeBox();
            // One column left of the caption and one row below the bar: the first menu, at column
            // 1, puts its box at column 0.
            Point at = makeGlobal({captionX(selected_) - 1, 1});
            box = new MenuBox(at, menus_[selected_].submenu, app->size().x, app->size().y);
            app->insert(box);
            box_ = box;
            boxFor = selected_;
        } else {
            closeBox();
        }
    };
    auto choose = [&](const MenuItem& item) {
        // Refused items leave done unset, so the menus stay open.
        if (item.isSeparator() || item.isSubmenu() || !item.enabled()) return;
        result = item.command;
        done = true;
    };

    while (!done) {
        syncBox();
        drawView();
        Event e;
        getEvent(e);
        if (e.what == evNothing) {
            // Once the input has ended no key can close the menus, so the loop has to stop by
            // itself, with result 0.
            if (app->inputGone()) break;
            continue;
        }
        if (e.what == evKeyDown) {
            char letter = menuLetter(e);
            switch (e.key.keyCode) {
            case kbEsc:
                // Menus entered with the box closed need two presses, one to fold the box and one
                // to leave. When the run opened its box at once, one press leaves.
                if (box && !openAtOnce) open = false;
                else done = true;
                openAtOnce = false;
                break;
            case kbLeft:
                // Adds the count less one instead of subtracting 1, which keeps the value
                // positive: from 0 of 3, (0 + 2) % 3 is 2. An open box follows on the next pass.
                selected_ = (selected_ + int(menus_.size()) - 1) % int(menus_.size());
                break;
            case kbRight:
                selected_ = (selected_ + 1) % int(menus_.size());
                break;
            case kbDown:
            // Both keys open a closed menu; with a box Down moves on and Enter chooses.
            case kbEnter:
                if (!box) open = true;
                else if (e.key.keyCode == kbDown) box->moveSelection(1);
                else choose(box->items()[box->selected]);
                break;
            case kbUp:
                if (box) box->moveSelection(-1);
                break;
            case kbHome:
                // Starts at the last item and steps forward, so it wraps onto the first one that
                // is not a separator. End does the reverse.
                if (box) box->selected = int(box->items().size()) - 1, box->moveSelection(1);
                break;
            case kbEnd:
                if (box) box->selected = 0, box->moveSelection(-1);
                break;
            default:
                // An item's own key chooses it from here too (Esc, then F3).
                if (const MenuItem* item = findItemByKey(menus_, e.key.keyCode)) {
                    // A disabled item's key does nothing, but it still ends here and is not tried
                    // as a letter.
                    choose(*item);
                    break;
                }
                if (!letter) break;
                // With a box open a plain letter concerns that box alone: without a match the
                // bar's captions are not tried.
                if (box && !altCharOf(e.key.keyCode)) {
                    int i = box->hotItem(letter);
                    if (i >= 0) {
                        box->selected = i;
                        choose(box->items()[i]);
                    }
                    break;
                }
                for (int i = 0; i < int(menus_.size()); ++i)
                    if (hotLetter(menus_[i].caption) == letter) {
                        selected_ = i;
                        open = true;
                    }
                break;
            }
        } else if (e.what & (evMouseDown | evMouseMove | evMouseAuto)) {
            int onBar = itemAt(e.mouse.where);
            int inBox = box ? box->itemAt(e.mouse.where) : -1;
            // Moves and auto-repeats count as dragging, so a later release outside may end the
            // run.
            if (e.what != evMouseDown) movedSinceClick = true;
            if (onBar >= 0) {
                if (e.what == evMouseDown && onBar == selected_ && box) {
                    open = false;  // a second click on an open caption folds it
                } else {
                    selected_ = onBar;
                    open = true;
                }
            } else if (inBox >= 0) {
                // Over a separator the selection stays where it was.
                if (!box->items()[inBox].isSeparator()) box->selected = inBox;
            } else if (e.what == evMouseDown && !(box && box->mouseInView(e.mouse.where))) {
                done = true;
            }
        } else if (e.what == evMouseUp) {
            // Release over an item chooses it, which serves both a click and a drag from the bar.
            // On a caption or the frame the menus stay open.
            int inBox = box ? box->itemAt(e.mouse.where) : -1;
            if (inBox >= 0)
                choose(box->items()[inBox]);
            else if (itemAt(e.mouse.where) < 0 && movedSinceClick && !(box && box->mouseInView(e.mouse.where)))
                done = true;
        }
    }
    closeBox();
    // Reset before the last draw, which then shows no caption as selected.
    running_ = false;
    drawView();
    return result;
}

}  // namespace tui
