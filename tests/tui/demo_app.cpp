/*
 * Builds a small program that the terminal tests drive: a menu bar, a status line, numbered
 * windows, a sample dialog and a picker. Menu items, status entries and their keys all become
 * commands, which DemoApp::handleEvent() turns into windows, dialogs or counters. The results stay
 * in members of DemoApp, where a test reads them after the run. Inside the picker, the grid and
 * the display know nothing of each other and are joined only by the cmPicked broadcast.
 */
#include "tests/tui/demo_app.h"

#include "tui/controls/button.h"
#include "tui/controls/check_boxes.h"
#include "tui/controls/history.h"
#include "tui/controls/input_line.h"
#include "tui/controls/list_viewer.h"
#include "tui/controls/message_box.h"
#include "tui/controls/scroll_bar.h"
#include "tui/controls/static_text.h"

namespace demo {

namespace {

// Ten cells, 0-9; a click, a drag or a digit key picks one.
class PickGrid : public View {
public:
    explicit PickGrid(const Rect& r) : View(r) {
        options |= ofSelectable | ofFramed;
        eventMask |= evMouseMove;
        // The cursor alone marks the picked cell; draw() paints all ten digits in one colour.
        state_ |= sfCursorVis;
        state_ |= sfCursorIns;
    }
    void draw() override {
        DrawBuffer line(size_.x);
        line.fill(0, size_.x, ' ', getColor(6));
        // The second bound keeps the digits inside the buffer when the view is narrower than ten
        // cells.
        for (int i = 0; i < 10 && i < size_.x; ++i) line[i] = {uint8_t('0' + i), getColor(6)};
        writeLine(0, 0, size_.x, 1, line);
    }
    void handleEvent(Event& e) override {
        View::handleEvent(e);
        if (e.what == evMouseDown) {
            // The body runs once for the press itself, then again for each move or auto-repeat
            // until mouseEvent() ends the drag. Positions off the digits are skipped without
            // ending it; in PickerWindow the grid is 12 cells wide, so columns 10 and 11 pick
            // nothing.
            do {
                Point p = makeLocal(e.mouse.where);
                if (extent().contains(p) && p.x < 10) pick(p.x);
            } while (mouseEvent(e, evMouseMove | evMouseAuto));
            clearEvent(e);
        } else if (e.what == evKeyDown && e.key.charCode() >= '0' && e.key.charCode() <= '9') {
            pick(e.key.charCode() - '0');
            clearEvent(e);
        }
    }

private:
    void pick(int x) {
        setCursor(x, 0);
        // Goes through the owner so that sibling views get it. A click on the fourth cell sends 3
        // in infoLong, and PickInfo then shows "Picked: 3".
        message(owner(), evBroadcast, cmPicked, nullptr, x);
    }
};

class PickInfo : public View {
public:
    explicit PickInfo(const Rect& r) : View(r) {
        options |= ofFramed;
        eventMask |= evBroadcast;
    }
    long value = 0;
    void draw() override {
        DrawBuffer line(size_.x);
        line.fill(0, size_.x, ' ', getColor(6));
        line.putText(0, "Picked: " + std::to_string(value), getColor(6));
        writeLine(0, 0, size_.x, 1, line);
    }
    void handleEvent(Event& e) override {
        View::handleEvent(e);
        // The broadcast is not cleared, so other views can still receive it.
        if (e.what == evBroadcast && e.message.command == cmPicked) {
            value = e.message.infoLong;
            drawView();
        }
    }
};

}  // namespace

PickerWindow::PickerWindow(Point at) : Window(Rect(at.x, at.y, at.x + 16, at.y + 8), "Picker") {
    flags = wfMove | wfClose;
    palette = WindowPalette::gray;
    insert(new PickInfo(Rect(2, 5, 14, 6)));
    insert(new PickGrid(Rect(2, 2, 14, 3)));
}

// PickInfo is local to this source file, so tests read its value through here. 0 means either no
// pick yet or a pick of 0; -1 means the window holds no PickInfo.
long PickerWindow::shownValue() const {
    for (View* v : subviews())
        if (auto* info = dynamic_cast<PickInfo*>(v)) return info->value;
    return -1;
}

Dialog* makeSampleDialog() {
    auto* d = new Dialog(Rect(0, 0, 52, 16), "Sample");
    d->options |= ofCentered;
    // Created before its label and history, which both take a pointer to it.
    auto* name = new InputLine(Rect(3, 3, 30, 4), 40);
    d->insert(name);
    d->insert(new Label(Rect(2, 2, 12, 3), "~N~ame", name));
    d->insert(new History(Rect(30, 3, 33, 4), name, nameHistory));
    auto* options = new CheckBoxes(Rect(3, 6, 30, 9), {"~B~old", "~I~talic", "~U~nderline"});
    d->insert(options);
    d->insert(new Label(Rect(2, 5, 12, 6), "~O~ptions", options));
    // The list's constructor needs the scroll bar, so the bar is created first although it is
    // inserted after the list.
    auto* bar = new ScrollBar(Rect(48, 3, 49, 9));
    auto* colours = new ListBox(Rect(35, 3, 48, 9), 1, bar);
    colours->setItems({"Black", "Blue", "Green", "Cyan", "Red", "Magenta", "Brown", "Grey", "White", "Yellow"});
    d->insert(colours);
    d->insert(bar);
    d->insert(new Label(Rect(34, 2, 44, 3), "~C~olour", colours));
    d->insert(new StaticText(Rect(3, 10, 48, 11), "Tab moves; Enter accepts.", false));
    d->insert(new Button(Rect(26, 12, 36, 14), "O~K~", cmOK, bfDefault));
    d->insert(new Button(Rect(38, 12, 48, 14), "Cancel", cmCancel));
    // Comes after all the inserts; the dialog then opens with the name field active.
    d->selectNext(false);
    return d;
}

DemoApp::DemoApp(std::unique_ptr<Terminal> terminal, bool numberedWindows)
    : Program(std::move(terminal)), numbered_(numberedWindows) {
    // Called here and not left to the base constructor: while Program is being constructed,
    // virtual calls would not reach the overrides below.
    init();
    // Starts disabled, so F8 and the menu item do nothing until a test enables the command.
    disableCommand(cmDisabledThing);
}

// Takes the top row of r. An item's key and the key text shown beside it are separate arguments,
// so change them together.
MenuBar* DemoApp::buildMenuBar(const Rect& r) {
    // clang-format off
    return new MenuBar(Rect(r.a.x, r.a.y, r.b.x, r.a.y + 1), {
        subMenu("~F~ile", {
            menuItem("~N~ew window", cmNewWindow, kbF4, "F4"),
            menuItem("~F~ixed window", cmNewFixedWindow),
            menuItem("~D~ialog...", cmShowDialog, kbF2, "F2"),
            menuItem("~M~essage...", cmShowMessage),
            menuSeparator(),
            menuItem("E~x~it", cmQuit, kbAltX, "Alt+X"),
        }),
        subMenu("~W~indow", {
            menuItem("~T~ile", cmTile),
            menuItem("C~a~scade", cmCascade),
            menuSeparator(),
            menuItem("~S~ize/Move", cmResize, kbCtrlF5, "Ctrl+F5"),
            menuItem("~Z~oom", cmZoom, kbF5, "F5"),
            menuItem("~N~ext", cmNext, kbF6, "F6"),
            menuItem("~P~revious", cmPrev, kbShiftF6, "Shift+F6"),
            menuItem("~C~lose", cmClose, kbAltF3, "Alt+F3"),
        }),
        subMenu("~T~ools", {
            menuItem("~P~icker", cmShowPicker, kbNoKey, {}, pickerHelp),
            menuItem("~D~isabled thing", cmDisabledThing, kbF8, "F8"),
        }),
    });
    // clang-format on
}

// Takes the bottom row of r: row 24 on a 25-row screen. The pickerHelp entry must come before the
// 0 to 0xFFFF one, which covers that context too. Entries with empty text are not shown, but their
// keys still work.
StatusLine* DemoApp::buildStatusLine(const Rect& r) {
    // clang-format off
    return new StatusLine(Rect(r.a.x, r.b.y - 1, r.b.x, r.b.y), {
        {pickerHelp, pickerHelp, {{"~Enter~ Opens a picker", kbNoKey, cmShowPicker}}},
        {0, 0xFFFF, {
            {"~Alt-X~ Exit", kbAltX, cmQuit},
            {"~F2~ Dialog", kbF2, cmShowDialog},
            {"~F4~ New", kbF4, cmNewWindow},
            {"~F8~ Disabled", kbF8, cmDisabledThing},
            {"~Alt-F3~ Close", kbAltF3, cmClose},
            {"~Esc~ Menu", kbEsc, cmMenu},
            {"", kbF10, cmMenu},
            {"", kbCtrlF5, cmResize},
        }},
    });
    // clang-format on
}

Window* DemoApp::newWindow() {
    ++windowsMade;
    int n = windowsMade;
    // Each window opens two columns right of and one row below the last, starting over after ten:
    // window 2 is at (2, 1), window 11 at (0, 0) again. The count does not drop when a window
    // closes.
    int offset = (n - 1) % 10;
    auto* w = new Window(Rect(offset * 2, offset, offset * 2 + 40, offset + 12), "Window " + std::to_string(n),
                         numbered_ && n < 10 ? n : wnNoNumber);
    w->insert(new StaticText(Rect(2, 2, 36, 4), "Text of window " + std::to_string(n)));
    return insertWindow(w);
}

Window* DemoApp::newFixedWindow() {
    auto* w = new Window(Rect(4, 2, 30, 9), "Fixed");
    // Leaves out resizing and zooming. These windows are not counted in windowsMade either.
    w->flags = wfMove | wfClose;
    return insertWindow(w);
}

void DemoApp::showDialog() {
    DialogData data{std::string("World"), uint32_t(1), uint32_t(0)};
    // data goes in with the starting values and is passed by address, so the dialog can change it.
    // It is stored whatever the result, so read dialogResult along with it.
    dialogResult = executeDialog(makeSampleDialog(), &data);
    dialogData = data;
}

void DemoApp::handleEvent(Event& event) {
    // The base class goes first; an event it clears is no longer evCommand and stops at the next
    // line.
    Program::handleEvent(event);
    if (event.what != evCommand) return;
    switch (event.message.command) {
    case cmNewWindow: newWindow(); break;
    case cmNewFixedWindow: newFixedWindow(); break;
    case cmShowDialog: showDialog(); break;
    case cmShowMessage:
        messageResult = messageBox("Save the changes?\r\nSecond line.", mfConfirmation | mfYesNoCancel);
        break;
    case cmDisabledThing: ++disabledThingRuns; break;
    case cmShowPicker: insertWindow(new PickerWindow({1, 1})); break;
    // Returns without clearing, so an unknown command stays unhandled; the cases above break out
    // to clearEvent().
    default: return;
    }
    clearEvent(event);
}

}  // namespace demo
