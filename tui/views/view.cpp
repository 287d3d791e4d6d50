/*
 * Implements the view's base behaviour, from geometry and state to drawing, events and dragging.
 * Coordinates, colours, event reads and modal ends are resolved by walking the owner_ chain
 * upwards, so a view without an owner is the end of each walk. Changes to bounds or state don't
 * draw: they ask the host for a redraw, and drawTo later runs draw() with a canvas clipped to the
 * view. Dragging runs its own loop that pulls events through getEvent until the release, an ending
 * key or the end of input. The set of disabled commands belongs to the running program and is
 * reached through the host.
 */
#include "tui/views/view.h"

#include <algorithm>
#include <bitset>

#include "tui/views/group.h"
#include "tui/views/host.h"

namespace tui {

namespace {

// Each program has its own command set, all enabled when it starts.
struct DisabledCommands {
    // A set bit means disabled, so the value-initialised, all-zero set enables every command.
    // 65536 bits cover each uint16_t, so no command can index out of range.
    std::bitset<65536> set;
};

std::bitset<65536>& disabledCommands() { return Host::currentState<DisabledCommands>().set; }

constexpr uint8_t errorAttr = 0xCF;  // a colour index no palette has
constexpr int plainColour = 1;       // a plain view fills itself with its first entry

}  // namespace

View::View(const Rect& bounds) : origin_(bounds.a), size_(bounds.size()) {}

// ---- geometry ----------------------------------------------------------------

void View::changeBounds(const Rect& bounds) {
    origin_ = bounds.a;
    size_ = bounds.size();
    drawView();
}

// Keeps the top-left corner and clamps only the size, by moving the other corner. Bounds that come
// out unchanged never reach changeBounds.
void View::locate(Rect bounds) {
    Point min, max;
    sizeLimits(min, max);
    bounds.b.x = bounds.a.x + std::clamp(bounds.width(), min.x, max.x);
    bounds.b.y = bounds.a.y + std::clamp(bounds.height(), min.y, max.y);
    if (!(bounds == this->bounds())) changeBounds(bounds);
}

void View::sizeLimits(Point& min, Point& max) const {
    min = {0, 0};
    max = owner_ ? owner_->size() : Point{10000, 10000};
}

// Expects the owner to have its new size already: delta is new minus old, so the old size is
// recovered by subtraction. The gfGrowRel branch needs an owner.
Rect View::calcBounds(Point delta) const {
    Rect r = bounds();
    if (growMode & gfGrowRel) {
        // A window that filled its owner exactly (zoomed) keeps filling it
        // where its size limits allow; others keep their size and are pushed
        // back onto a smaller owner. A window larger than a shrunken owner, or
        // one of fixed size that was squeezed onto a small screen, is no
        // zoomed one: it must not stretch over the owner when that grows.
        Point area = owner_->size();
        Point ownerOld = area - delta;
        Point min, max;
        sizeLimits(min, max);
        bool fits = area.x >= min.x && area.y >= min.y && area.x <= max.x && area.y <= max.y;
        if (r == Rect({0, 0}, ownerOld) && fits) return Rect({0, 0}, area);
        // Keeps the size and moves the view only as far back as needed, never before 0. A window
        // 20 wide at x 50 on an owner now 60 wide goes to min(50, 40) = 40.
        Point to{std::max(0, std::min(r.a.x, area.x - r.width())), std::max(0, std::min(r.a.y, area.y - r.height()))};
        return Rect(to, to + r.size());
    }
    // Each edge follows on its own: gfGrowHiX alone widens the view by delta.x, while gfGrowLoX
    // and gfGrowHiX together move it at the same width.
    if (growMode & gfGrowLoX) r.a.x += delta.x;
    if (growMode & gfGrowHiX) r.b.x += delta.x;
    if (growMode & gfGrowLoY) r.a.y += delta.y;
    if (growMode & gfGrowHiY) r.b.y += delta.y;
    return r;
}

Point View::makeGlobal(Point local) const {
    for (const View* v = this; v; v = v->owner_) local = local + v->origin_;
    return local;
}

Point View::makeLocal(Point global) const { return global - makeGlobal({0, 0}); }

bool View::mouseInView(Point global) const { return extent().contains(makeLocal(global)); }

// ---- state -------------------------------------------------------------------

void View::setState(uint16_t flag, bool enable) {
    // Read before the flag changes, so that only a real step from visible to hidden moves the
    // focus below.
    bool wasVisible = getState(sfVisible);
    if (enable)
        state_ |= flag;
    else
        state_ &= ~flag;
    if ((flag & sfVisible) && owner_ && wasVisible && !enable && owner_->current() == this) {
        // A hidden view keeps no focus: the next one takes it, or none does.
        owner_->selectNext(false);
        if (owner_->current() == this) owner_->setCurrent(nullptr);
    }
    drawView();
}

void View::select() {
    if (!(options & ofSelectable) || !owner_) return;
    if (options & ofTopSelect) owner_->bringToFront(this);
    owner_->setCurrent(this);
}

bool View::focus() {
    if (!owner_) return true;
    // Owners come first, by recursion up to the view without an owner, so the path is made current
    // from the top down.
    if (!owner_->focus()) return false;
    if (owner_->current() != this) select();
    return true;
}

uint16_t View::getHelpCtx() const { return getState(sfDragging) ? hcNoContext : helpCtx; }

// ---- drawing -----------------------------------------------------------------

void View::draw() {
    DrawBuffer blank(size_.x);
    blank.fill(0, size_.x, ' ', getColor(plainColour));
    writeLine(0, 0, size_.x, size_.y, blank);
}

void View::drawView() {
    if (Host* host = Host::current()) host->requestRedraw();
}

// The cells are h rows of w cells each, and canvas_ is set only while drawTo runs draw(), so calls
// at other times write nothing. Clipping drops columns on both sides: with gx0 = -3, w = 10 and a
// clip from 0 to 80, cells 3 to 9 of each row are copied.
void View::writeBuf(int x, int y, int w, int h, const Cell* cells) {
    if (!canvas_) return;
    for (int row = 0; row < h; ++row) {
        int gy = canvas_->origin.y + y + row;
        if (gy < canvas_->clip.a.y || gy >= canvas_->clip.b.y) continue;
        int gx0 = canvas_->origin.x + x;
        int from = std::max(0, canvas_->clip.a.x - gx0);
        int to = std::min(w, canvas_->clip.b.x - gx0);
        if (from >= to) continue;
        std::copy(cells + row * w + from, cells + row * w + to,
                  canvas_->cells + size_t(gy) * canvas_->width + gx0 + from);
    }
}

// Repeats the same single buffer row on each of the h lines. The width is cut to the buffer's so
// that no cell past its end is read.
void View::writeLine(int x, int y, int w, int h, const DrawBuffer& buffer) {
    w = std::min(w, buffer.width());
    for (int row = 0; row < h; ++row) writeBuf(x, y + row, w, 1, buffer.data());
}

// Each non-empty palette on the way up translates the index, counted from 1, and what remains at
// the top is the attribute. Through the staticText, dialog and program tables, index 1 becomes 6,
// then 37, then 0x70.
uint8_t View::getColor(int index) const {
    for (const View* v = this; v; v = v->owner_) {
        std::span<const uint8_t> palette = v->getPalette();
        if (palette.empty()) continue;
        if (index < 1 || index > int(palette.size())) return errorAttr;
        index = palette[index - 1];
    }
    return uint8_t(index);
}

// Takes canvas.origin as this view's own top-left corner. The clip is narrowed on a copy, so the
// caller's canvas stays as it was for whatever is drawn next.
void View::drawTo(Canvas& canvas) {
    if (!getState(sfVisible)) return;
    Rect global(canvas.origin, canvas.origin + size_);
    Canvas mine = canvas;
    mine.clip = canvas.clip.intersection(global);
    if (mine.clip.empty()) return;
    canvas_ = &mine;
    draw();
    canvas_ = nullptr;
}

// ---- events ------------------------------------------------------------------

void View::handleEvent(Event& event) {
    // The click that selects a view is used up unless ofFirstClick is set, so it doesn't also act
    // on the view's content. A disabled view leaves the event untouched.
    if (event.what == evMouseDown && !getState(sfSelected) && !getState(sfDisabled) && (options & ofSelectable)) {
        focus();
        if (!(options & ofFirstClick)) clearEvent(event);
    }
}

void View::getEvent(Event& event) {
    if (owner_)
        owner_->getEvent(event);
    else
        event.clear();
}

void View::putEvent(const Event& event) {
    if (owner_) owner_->putEvent(event);
}

bool View::mouseEvent(Event& event, uint16_t mask) {
    Host* host = Host::current();
    for (;;) {
        getEvent(event);
        // An empty read only means waiting while a host can still deliver input. Without this exit
        // the loop would spin forever once the input is gone.
        if (event.what == evNothing && (!host || host->inputGone())) return false;
        if (event.what == evMouseUp) return false;
        if (event.what & mask) return true;
    }
}

uint16_t View::execute() { return cmCancel; }

void View::endModal(uint16_t command) {
    // The innermost group running modally ends.
    for (Group* g = owner_; g; g = g->owner())
        if (g->getState(sfModal) || !g->owner()) {
            g->endModal(command);
            return;
        }
}

bool View::valid(uint16_t) { return true; }

// ---- dragging ----------------------------------------------------------------

namespace {

// Without limit flags at least one column and row stay inside limits: a view 10 wide in 0 to 80
// may start from -9 to 79. dmLimitHiX lowers the 79 to 70. When the view is larger than the
// limits, the lower bound wins, because max is applied last.
Rect clampMove(Rect r, Point to, uint8_t mode, const Rect& limits) {
    Point size = r.size();
    int minX = limits.a.x - size.x + 1, maxX = limits.b.x - 1;
    int minY = limits.a.y - size.y + 1, maxY = limits.b.y - 1;
    if (mode & dmLimitLoX) minX = limits.a.x;
    if (mode & dmLimitLoY) minY = limits.a.y;
    if (mode & dmLimitHiX) maxX = limits.b.x - size.x;
    if (mode & dmLimitHiY) maxY = limits.b.y - size.y;
    to.x = std::max(minX, std::min(to.x, maxX));
    to.y = std::max(minY, std::min(to.y, maxY));
    return Rect(to, to + size);
}

Rect clampGrow(Rect r, Point size, Point minSize, Point maxSize) {
    // std::clamp requires low <= high, so the maximum is raised to the minimum when it is smaller.
    size.x = std::clamp(size.x, minSize.x, std::max(minSize.x, maxSize.x));
    size.y = std::clamp(size.y, minSize.y, std::max(minSize.y, maxSize.y));
    return Rect(r.a, r.a + size);
}

}  // namespace

void View::dragView(Event& event, uint8_t mode, Rect limits, Point minSize, Point maxSize) {
    setState(sfDragging, true);
    if (event.what == evMouseDown)
        dragByMouse(event, mode, limits, minSize, maxSize);
    else
        dragByKeys(mode, limits, minSize, maxSize);
    setState(sfDragging, false);
    clearEvent(event);
}

void View::dragByMouse(Event& event, uint8_t mode, Rect limits, Point minSize, Point maxSize) {
    // Positions are taken in the owner's coordinates, since the view's own origin shifts during
    // the drag. The offsets keep the grabbed point under the pointer: a view at x 10 pressed at 14
    // has offset 4, and a pointer at 20 puts it at 16.
    Point start = owner_ ? owner_->makeLocal(event.mouse.where) : event.mouse.where;
    Rect startBounds = bounds();
    Point grabOffset = start - origin_;
    Point sizeOffset = startBounds.b - start;
    while (mouseEvent(event, evMouseMove | evMouseAuto)) {
        Point p = owner_ ? owner_->makeLocal(event.mouse.where) : event.mouse.where;
        if (mode & dmDragMove)
            locate(clampMove(bounds(), p - grabOffset, mode, limits));
        else
            locate(clampGrow(bounds(), p + sizeOffset - origin_, minSize, maxSize));
    }
}

bool View::dragByKeys(uint8_t mode, Rect limits, Point minSize, Point maxSize) {
    Rect saved = bounds();
    Host* host = Host::current();
    for (;;) {
        Event e;
        getEvent(e);
        if (e.what == evNothing) {
            // When input ends, the view stays where the last key left it; only Esc restores the
            // saved bounds.
            if (!host || host->inputGone()) return false;
            continue;
        }
        if (e.what != evKeyDown) continue;
        bool resize = e.key.shiftState & kbShift;  // Shift+arrows resize, never move
        Point step{0, 0};
        switch (e.key.keyCode) {
        case kbLeft: step = {-1, 0}; break;
        case kbRight: step = {1, 0}; break;
        case kbUp: step = {0, -1}; break;
        case kbDown: step = {0, 1}; break;
        case kbCtrlLeft: step = {-8, 0}; break;
        case kbCtrlRight: step = {8, 0}; break;
        case kbEnter: return true;
        case kbEsc: locate(saved); return false;
        // Continues the outer loop, so other keys are swallowed without moving the view.
        default: continue;
        }
        if (resize) {
            if (mode & dmDragGrow) locate(clampGrow(bounds(), size_ + step, minSize, maxSize));
        } else if (mode & dmDragMove)
            locate(clampMove(bounds(), origin_ + step, mode, limits));
    }
}

// ---- commands ----------------------------------------------------------------

bool View::commandEnabled(uint16_t command) { return !disabledCommands().test(command); }

void View::setCommandEnabled(uint16_t command, bool enable) {
    std::bitset<65536>& disabled = disabledCommands();  // the program's, looked up once
    // Acts only when the bit really changes, so repeated calls with the same value send the host
    // no notice.
    if (disabled.test(command) != !enable) {
        disabled.set(command, !enable);
        if (Host* host = Host::current()) host->noteCommandSetChanged();
    }
}

void View::disableCommands(std::initializer_list<uint16_t> commands) {
    for (uint16_t c : commands) disableCommand(c);
}

View* message(View* receiver, uint16_t what, uint16_t command, void* info, long infoLong) {
    if (!receiver) return nullptr;
    Event e;
    e.what = what;
    e.message = {command, info, infoLong};
    receiver->handleEvent(e);
    // clearEvent stores the clearing view in infoPtr, which is what makes this cast valid. An
    // event nobody cleared gives null.
    return e.what == evNothing ? static_cast<View*>(e.message.infoPtr) : nullptr;
}

}  // namespace tui
