// The view: a rectangle of the screen that draws itself into cells and
// handles the events routed to it.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "tui/terminal/cell.h"
#include "tui/terminal/event.h"
#include "tui/terminal/geometry.h"

namespace tui {

class Group;

enum StateFlag : uint16_t {
    // clang-format off
    sfVisible   = 0x0001,
    sfCursorVis = 0x0002,
    sfCursorIns = 0x0004,  // block cursor
    sfShadow    = 0x0008,
    sfActive    = 0x0010,
    sfSelected  = 0x0020,
    sfFocused   = 0x0040,
    sfDragging  = 0x0080,
    sfDisabled  = 0x0100,
    sfModal     = 0x0200,
    // clang-format on
};

enum OptionFlag : uint16_t {
    // clang-format off
    ofSelectable  = 0x0001,
    ofTopSelect   = 0x0002,  // selecting it brings it to the front
    ofFirstClick  = 0x0004,  // the click that selects it is passed on too
    ofFramed      = 0x0008,  // a single line drawn just outside its bounds
    ofPreProcess  = 0x0010,
    ofPostProcess = 0x0020,
    ofTileable    = 0x0080,
    ofCenterX     = 0x0100,
    ofCenterY     = 0x0200,
    ofCentered    = 0x0300,
    // clang-format on
};

// How a view follows its owner's size changes.
enum GrowFlag : uint8_t {
    gfGrowLoX = 0x01,
    gfGrowLoY = 0x02,
    gfGrowHiX = 0x04,
    gfGrowHiY = 0x08,
    gfGrowAll = 0x0F,
    gfGrowRel = 0x10,  // windows: fill the owner if they did, else stay on it
};

enum DragFlag : uint8_t {
    dmDragMove = 0x01,
    dmDragGrow = 0x02,
    dmLimitLoX = 0x10,
    dmLimitLoY = 0x20,
    dmLimitHiX = 0x40,
    dmLimitHiY = 0x80,
    dmLimitAll = 0xF0,
};

// Where a group is while routing a focused event.
enum class Phase { focused, preProcess, postProcess };

// One field of a dialog's data, in the insertion order of its controls.
using DataField = std::variant<std::string, uint32_t>;
using DialogData = std::vector<DataField>;

// Where drawing goes during a redraw: the frame and the visible part of the view.
struct Canvas {
    Cell* cells = nullptr;
    int width = 0, height = 0;
    Rect clip;     // screen coordinates
    Point origin;  // the view's top-left in screen coordinates
};

class View {
public:
    explicit View(const Rect& bounds);
    virtual ~View() = default;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // ---- geometry (bounds in the owner's coordinates) ----
    Point origin() const { return origin_; }
    Point size() const { return size_; }
    Rect bounds() const { return {origin_, origin_ + size_}; }
    Rect extent() const { return {{0, 0}, size_}; }
    virtual void changeBounds(const Rect& bounds);
    // Moves and resizes within the size limits.
    void locate(Rect bounds);
    void moveTo(int x, int y) { locate(Rect(x, y, x + size_.x, y + size_.y)); }
    virtual void sizeLimits(Point& min, Point& max) const;
    // The bounds this view takes when its owner's size changes by delta.
    virtual Rect calcBounds(Point delta) const;
    Point makeGlobal(Point local) const;
    Point makeLocal(Point global) const;
    bool mouseInView(Point global) const;

    // ---- state ----
    bool getState(uint16_t flags) const { return (state_ & flags) == flags; }
    uint16_t state() const { return state_; }
    virtual void setState(uint16_t flag, bool enable);
    void show() {
        if (!getState(sfVisible)) setState(sfVisible, true);
    }
    void hide() {
        if (getState(sfVisible)) setState(sfVisible, false);
    }
    void select();  // makes it its owner's current view
    bool focus();   // select, and its owners too, if the current view agrees
    uint16_t options = 0;
    uint16_t eventMask = evMouseDown | evKeyDown | evCommand | evPaste;
    uint8_t growMode = 0;
    uint8_t dragMode = dmLimitLoY;
    uint16_t helpCtx = hcNoContext;
    virtual uint16_t getHelpCtx() const;
    Group* owner() const { return owner_; }

    // ---- cursor (view coordinates) ----
    Point cursor() const { return cursor_; }
    void setCursor(int x, int y) {
        cursor_ = {x, y};
        drawView();
    }
    void showCursor() { setState(sfCursorVis, true); }
    void blockCursor() { setState(sfCursorIns, true); }

    // ---- drawing: only inside draw(), which runs during a redraw ----
    virtual void draw();
    void drawView();  // asks for a redraw
    void writeBuf(int x, int y, int w, int h, const Cell* cells);
    void writeLine(int x, int y, int w, int h, const DrawBuffer& buffer);
    // Entries map colour indices to the owner's palette; empty passes them on.
    virtual std::span<const uint8_t> getPalette() const { return {}; }
    uint8_t getColor(int index) const;
    void drawTo(Canvas& canvas);  // the redraw calls this

    // ---- events ----
    virtual void handleEvent(Event& event);
    void clearEvent(Event& event) {
        event.what = evNothing;
        event.message.infoPtr = this;
    }
    virtual void getEvent(Event& event);
    virtual void putEvent(const Event& event);
    // Waits for the next mouse event of a kind in mask (evMouseUp always
    // ends): false at the release.
    bool mouseEvent(Event& event, uint16_t mask);
    virtual uint16_t execute();  // modal run; the view's own loop
    virtual void endModal(uint16_t command);
    virtual bool valid(uint16_t command);
    // Drags with the mouse (event is the press) or, for a key event, the
    // keyboard size/move mode: arrows move, Shift+arrows resize, Enter ends, Esc undoes.
    void dragView(Event& event, uint8_t mode, Rect limits, Point minSize, Point maxSize);

    // ---- data of a dialog's control ----
    virtual bool hasData() const { return false; }
    virtual void setData(const DataField&) {}
    virtual DataField getData() const { return uint32_t(0); }

    // ---- the program's command set ----
    static bool commandEnabled(uint16_t command);
    static void enableCommand(uint16_t command) { setCommandEnabled(command, true); }
    static void disableCommand(uint16_t command) { setCommandEnabled(command, false); }
    static void disableCommands(std::initializer_list<uint16_t> commands);
    static void setCommandEnabled(uint16_t command, bool enable);

protected:
    friend class Group;
    Point origin_, size_;
    Point cursor_;
    uint16_t state_ = sfVisible;
    Group* owner_ = nullptr;
    Canvas* canvas_ = nullptr;

private:
    bool dragByKeys(uint8_t mode, Rect limits, Point minSize, Point maxSize);
    void dragByMouse(Event& event, uint8_t mode, Rect limits, Point minSize, Point maxSize);
};

// Sends a message event to receiver (when not null) and returns the view that
// cleared it, or null.
View* message(View* receiver, uint16_t what, uint16_t command, void* info = nullptr, long infoLong = 0);

}  // namespace tui
