/*
 * Keeps recent inputs per history number and offers them in a modal drop-down. History records the
 * linked line's text, opens a HistoryWindow over the stored entries and, on cmOK, copies the
 * chosen one back into the line. The lists belong to the current Host's state, so every arrow with
 * the same number shares one list.
 */
#include "tui/controls/history.h"

#include <algorithm>
#include <map>

#include "tui/controls/input_line.h"
#include "tui/controls/list_viewer.h"
#include "tui/controls/scroll_bar.h"
#include "tui/controls/window.h"
#include "tui/terminal/box_chars.h"
#include "tui/views/host.h"
#include "tui/views/palettes.h"

namespace tui {

namespace {

enum HistoryColour { hcArrow = 1, hcSides };

constexpr size_t maxEntries = 20;

// The lists live for one program's run: a new program starts them empty.
struct HistoryLists {
    std::map<uint8_t, std::vector<std::string>> byId;
};

std::map<uint8_t, std::vector<std::string>>& store() { return Host::currentState<HistoryLists>().byId; }

// The drop-down: a list of entries; Enter or a double click takes one, Esc
// or a click outside leaves.
class HistoryList : public ListBox {
public:
    using ListBox::ListBox;
    // Ends the modal run instead of announcing cmListItemSelected; the choice is read later
    // through chosen().
    void selectItem(int) override { endModal(cmOK); }
};

class HistoryWindow : public Window {
public:
    HistoryWindow(const Rect& bounds, const std::vector<std::string>& entries) : Window(bounds, "", wnNoNumber) {
        flags = wfClose;
        ScrollBar* bar = standardScrollBar(true);
        list_ = new HistoryList(Rect(1, 1, size_.x - 1, size_.y - 1), 1, bar);
        // Items keep the order of the entries, so the focused index also indexes the stored list.
        list_->setItems(entries);
        insert(list_);
    }
    int chosen() const { return list_->focused(); }
    std::span<const uint8_t> getPalette() const override { return palettes::dialog; }

    void handleEvent(Event& event) override {
        if (event.what == evMouseDown && !mouseInView(event.mouse.where)) {
            endModal(cmCancel);
            clearEvent(event);
            return;
        }
        // The list gets Enter first; the branches below handle keys and commands still left in the
        // event.
        Window::handleEvent(event);
        if (event.what == evKeyDown) {
            if (event.key.keyCode == kbEnter)
                endModal(cmOK), clearEvent(event);
            else if (event.key.keyCode == kbEsc)
                endModal(cmCancel), clearEvent(event);
        } else if (event.what == evCommand && (event.message.command == cmCancel || event.message.command == cmMenu)) {
            endModal(cmCancel);
            clearEvent(event);
        }
    }

private:
    HistoryList* list_;
};

}  // namespace

void historyAdd(uint8_t historyId, const std::string& text) {
    if (text.empty()) return;
    auto& list = store()[historyId];
    // Removing the old copy first keeps entries unique: adding B to A, B gives B, A.
    list.erase(std::remove(list.begin(), list.end(), text), list.end());
    list.insert(list.begin(), text);
    // An insertion leaves at most 21 entries, so this drops just the oldest.
    if (list.size() > maxEntries) list.resize(maxEntries);
}

// A number not used before gets an empty list here, so the reference is valid; historyClear ends
// its life.
const std::vector<std::string>& historyEntries(uint8_t historyId) { return store()[historyId]; }

void historyClear() { store().clear(); }

History::History(const Rect& bounds, InputLine* link, uint8_t historyId)
    : View(bounds), link_(link), historyId_(historyId) {
    // Post-processing lets the arrow see Down after the focused line has had its turn.
    options |= ofPostProcess;
    eventMask |= evBroadcast;
}

void History::draw() {
    uint8_t arrow = getColor(hcArrow), sides = getColor(hcSides);
    DrawBuffer line(size_.x);
    line.fill(0, size_.x, ' ', sides);
    line[0] = {halfBlockRight, sides};
    if (size_.x > 1) line[1] = {arrowDown, arrow};
    if (size_.x > 2) line[2] = {halfBlockLeft, sides};
    writeLine(0, 0, size_.x, 1, line);
}

void History::openList() {
    Host* host = Host::current();
    if (!host || !link_) return;
    // Recording the current text first puts it at the top of the list. An empty text adds nothing,
    // so the list may still be empty below.
    historyAdd(historyId_, link_->text());
    const std::vector<std::string>& entries = historyEntries(historyId_);
    if (entries.empty()) return;
    Group* desktop = host->modalArea();
    Point area = desktop->size();
    // One column left of the line, so that inside the frame the list starts at the line's own
    // column.
    Point topLeft = desktop->makeLocal(link_->makeGlobal({-1, 1}));
    // Below the line, pushed back onto the desktop (a small screen, a line at its edge).
    int width = std::min(link_->size().x + size_.x + 2, area.x);
    // Two rows go to the frame: 3 entries need 5 rows, and from 7 entries on the height stays at
    // 9.
    int height = std::min({int(entries.size()) + 2, 9, area.y});
    Rect r(topLeft, topLeft + Point{width, height});
    // Pulls back an overhang on the right or bottom: a bottom at 28 on 25 rows moves up 3. The
    // next step corrects a negative left or top, and the size limits above keep both edges inside.
    r = r.moved(std::min(0, area.x - r.b.x), std::min(0, area.y - r.b.y));
    r = r.moved(std::max(0, -r.a.x), std::max(0, -r.a.y));
    auto* window = new HistoryWindow(r, entries);
    if (desktop->execView(window) == cmOK) {
        // The window must still exist here, as chosen() asks its list; hence retire comes
        // afterwards.
        link_->setText(entries[window->chosen()]);
        link_->selectAll(true);
    }
    host->retire(window);
    link_->focus();
}

void History::handleEvent(Event& event) {
    View::handleEvent(event);
    if (event.what == evMouseDown) {
        clearEvent(event);
        openList();
    } else if (event.what == evKeyDown && event.key.keyCode == kbDown && link_ && link_->getState(sfFocused)) {
        clearEvent(event);
        openList();
    } else if (event.what == evBroadcast && event.message.command == cmRecordHistory && link_) {
        historyAdd(historyId_, link_->text());
    }
}

std::span<const uint8_t> History::getPalette() const { return palettes::history; }

}  // namespace tui
