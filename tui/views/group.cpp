/*
 * Keeps subviews in one vector, back to front, and that order drives drawing, hit tests, Tab order
 * and dialog data. handleEvent() sends keys and commands by way of the current view, mouse events
 * to the topmost view hit, and broadcasts to the subviews in turn. A modal run is a nested loop:
 * execView() marks the view modal and calls its execute(), which handles events until endModal()
 * sets endState_ and valid() agrees. Drawing happens only while drawTo() has set canvas_.
 */
#include "tui/views/group.h"

#include <algorithm>

#include "tui/terminal/box_chars.h"
#include "tui/views/host.h"

namespace tui {

Group::Group(const Rect& bounds) : View(bounds) {}

Group::~Group() {
    for (View* v : subviews_) delete v;
}

// ---- membership ----------------------------------------------------------------

void Group::insert(View* view) { insertBefore(view, nullptr); }

// A null target, or one that is not here, makes find() return the end, so the view lands on top.
// Centring uses the present sizes: a view 20 wide in a group 80 wide gets x = 30.
void Group::insertBefore(View* view, View* target) {
    if (!view) return;
    if (view->options & ofCenterX) view->origin_.x = (size_.x - view->size_.x) / 2;
    if (view->options & ofCenterY) view->origin_.y = (size_.y - view->size_.y) / 2;
    auto at = std::find(subviews_.begin(), subviews_.end(), target);
    subviews_.insert(at, view);
    view->owner_ = this;
    if ((view->options & ofSelectable) && view->getState(sfVisible)) setCurrent(view);
    if (getState(sfActive)) view->setState(sfActive, true);
    drawView();
}

void Group::remove(View* view) {
    auto at = std::find(subviews_.begin(), subviews_.end(), view);
    if (at == subviews_.end()) return;
    bool wasCurrent = current_ == view;
    if (wasCurrent) focusView(view, false);
    subviews_.erase(at);
    view->owner_ = nullptr;
    if (wasCurrent) {
        // Cleared first so that setCurrent() sees no old view and sends no cmReleasedFocus for the
        // removed one. If nothing qualifies below, the group has no current view.
        current_ = nullptr;
        // The frontmost selectable view takes over.
        for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it)
            if (((*it)->options & ofSelectable) && (*it)->getState(sfVisible)) {
                setCurrent(*it);
                break;
            }
    }
    drawView();
}

void Group::destroy(View* view) {
    // This clears owner_, which the event walks test before they deliver. With a host the deletion
    // is left to retire(), since a handler of this very view may be the caller.
    remove(view);
    if (Host* host = Host::current())
        host->retire(view);
    else
        delete view;
}

// ---- focus ---------------------------------------------------------------------

void Group::focusView(View* view, bool enable) {
    if (!view) return;
    view->setState(sfSelected, enable);
    if (getState(sfFocused)) view->setState(sfFocused, enable);
}

void Group::setCurrent(View* view) {
    if (current_ == view) return;
    View* old = current_;
    focusView(old, false);
    // Changed before either broadcast, so a handler that asks current() gets the new view.
    current_ = view;
    focusView(view, true);
    if (old) message(this, evBroadcast, cmReleasedFocus, old);
    if (view) message(this, evBroadcast, cmReceivedFocus, view);
}

void Group::selectNext(bool backwards) {
    if (subviews_.empty()) return;
    int n = int(subviews_.size());
    auto at = std::find(subviews_.begin(), subviews_.end(), current_);
    // With no current view the first step lands on an end: of 4 views, forwards starts at 3 and
    // tries 0, backwards starts at 0 and tries 3. After n steps the current view itself is tried
    // last.
    int start = at != subviews_.end() ? int(at - subviews_.begin()) : (backwards ? 0 : n - 1);
    for (int step = 1; step <= n; ++step) {
        int i = backwards ? (start - step + n) % n : (start + step) % n;
        View* v = subviews_[i];
        // a control cut off entirely (a small screen) is not reached either
        bool inSight = !subviewArea(*v).intersection(v->bounds()).empty();
        if ((v->options & ofSelectable) && v->getState(sfVisible) && !v->getState(sfDisabled) && inSight) {
            v->select();
            return;
        }
    }
}

void Group::bringToFront(View* view) {
    auto at = std::find(subviews_.begin(), subviews_.end(), view);
    if (at == subviews_.end()) return;
    subviews_.erase(at);
    subviews_.push_back(view);
    drawView();
}

void Group::sendToBack(View* view) {
    auto at = std::find(subviews_.begin(), subviews_.end(), view);
    if (at == subviews_.end()) return;
    subviews_.erase(at);
    subviews_.insert(subviews_.begin(), view);
    drawView();
}

// ---- events ----------------------------------------------------------------------

namespace {

// A disabled view still gets commands and broadcasts; only mouse and keyboard events are held
// back.
void deliver(View* view, Event& event) {
    if (!view || event.what == evNothing) return;
    if (view->getState(sfDisabled) && (event.what & (evMouse | evKeyboard))) return;
    if (!(event.what & view->eventMask)) return;
    view->handleEvent(event);
}

}  // namespace

void Group::handleEvent(Event& event) {
    // The base may focus the group and use up the click; a cleared event then matches no branch
    // below.
    View::handleEvent(event);
    if (event.what & (evKeyboard | evCommand))
        routeFocused(event);
    else if (event.what & evMouse)
        routePositional(event);
    else if (event.what & evBroadcast)
        routeToAll(event);
}

void Group::routeFocused(Event& event) {
    // Handlers may insert or remove views: walk a copy, skip what has gone.
    std::vector<View*> views = subviews_;
    // remove() clears owner_, so this notices views that left during the walk. It reads the view,
    // which must therefore outlive the walk.
    auto stillHere = [&](View* v) { return v->owner_ == this; };
    phase_ = Phase::preProcess;
    for (View* v : views)
        if (v != current_ && (v->options & ofPreProcess) && stillHere(v)) deliver(v, event);
    phase_ = Phase::focused;
    deliver(current_, event);
    phase_ = Phase::postProcess;
    for (View* v : views)
        if (v != current_ && (v->options & ofPostProcess) && stillHere(v)) deliver(v, event);
    phase_ = Phase::focused;
}

void Group::routePositional(Event& event) {
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        View* v = *it;
        if (v->getState(sfVisible) && v->mouseInView(event.mouse.where) &&
            subviewArea(*v).contains(makeLocal(event.mouse.where))) {
            // The topmost view hit takes the event even if it is disabled or ignores it, so no
            // click falls through. Returning at once leaves the iterator unused after a handler
            // may have changed the vector.
            deliver(v, event);
            return;
        }
    }
}

void Group::routeToAll(Event& event) {
    std::vector<View*> views = subviews_;
    for (View* v : views) {
        if (event.what == evNothing) return;
        if (v->owner_ == this) deliver(v, event);
    }
}

uint16_t Group::execute() {
    Host* host = Host::current();
    for (;;) {
        // Reset for each round: when valid() refuses the command, the loop starts again and the
        // group stays open.
        endState_ = 0;
        while (endState_ == 0) {
            Event e;
            getEvent(e);
            // An empty event alone is just an idle turn. This exit skips valid(), so a refusal
            // cannot keep the loop alive.
            if (e.what == evNothing && (!host || host->inputGone())) {
                // Nothing can end this loop any more: give up as cancelled.
                return host && this == host->rootView() ? cmQuit : cmCancel;
            }
            handleEvent(e);
        }
        if (valid(endState_)) return endState_;
    }
}

void Group::endModal(uint16_t command) {
    // The same test as in View::endModal(), so the group found by that climb ends here and does
    // not climb again.
    if (getState(sfModal) || !owner_)
        endState_ = command;
    else
        View::endModal(command);
}

uint16_t Group::execView(View* view) {
    if (!view) return cmCancel;
    bool inserted = view->owner_ == nullptr;
    if (inserted) insert(view);
    View* saveCurrent = current_;
    if (view->options & ofSelectable) setCurrent(view);
    // Set before the loop starts, because endModal() looks for sfModal to find the loop to end.
    view->setState(sfModal, true);
    uint16_t result = view->execute();
    view->setState(sfModal, false);
    if (inserted) remove(view);
    if (saveCurrent && saveCurrent != view && saveCurrent->owner_ == this) setCurrent(saveCurrent);
    return result;
}

bool Group::valid(uint16_t command) {
    std::vector<View*> views = subviews_;
    for (View* v : views)
        if (v->owner_ == this && !v->valid(command)) return false;
    return true;
}

uint16_t Group::getHelpCtx() const {
    uint16_t ctx = current_ ? current_->getHelpCtx() : hcNoContext;
    return ctx == hcNoContext ? View::getHelpCtx() : ctx;
}

// ---- drawing and geometry --------------------------------------------------------

void Group::draw() { drawSubviews(); }

Rect Group::subviewArea(const View&) const { return extent(); }

namespace {

// The outline of a framed subview has the group's first colour (its frame).
constexpr int outlineColour = 1;

// A shadow keeps the characters under it, dark grey on black.
constexpr uint8_t shadowAttr = 0x08;

// The shadow falls two columns right and one row down. For a view covering columns 5-14 and rows
// 3-6, it darkens columns 15-16 in rows 4-7 and columns 7-14 in row 7.
void darkenShadow(Canvas& canvas, const Rect& r) {
    auto shade = [&](Rect area) {
        area = area.intersection(canvas.clip);
        for (int y = area.a.y; y < area.b.y; ++y)
            for (int x = area.a.x; x < area.b.x; ++x) canvas.cells[size_t(y) * canvas.width + x].attr = shadowAttr;
    };
    shade(Rect(r.b.x, r.a.y + 1, r.b.x + 2, r.b.y + 1));
    shade(Rect(r.a.x + 2, r.b.y, r.b.x, r.b.y + 1));
}

// The single line that a framed view has just outside its bounds, kept to
// the owner's outline area; a line that reaches the area's side joins it.
void drawOutsideFrame(Canvas& canvas, const Rect& r, uint8_t attr, const Rect& area, uint8_t leftJoint,
                      uint8_t rightJoint, uint8_t jointAttr) {
    Rect allowed = canvas.clip.intersection(area);
    auto put = [&](int x, int y, uint8_t ch, uint8_t a) {
        if (allowed.contains({x, y})) canvas.cells[size_t(y) * canvas.width + x] = {ch, a};
    };
    // A joint lies one column outside the area, so only the area's rows and the clip limit it. If
    // the area starts at column 1 and so does the view, leftJoint goes to column 0.
    auto joint = [&](int x, int y, uint8_t ch) {
        if (ch && canvas.clip.contains({x, y}) && y >= area.a.y && y < area.b.y)
            canvas.cells[size_t(y) * canvas.width + x] = {ch, jointAttr};
    };
    for (int y : {r.a.y - 1, r.b.y}) {
        for (int x = r.a.x - 1; x <= r.b.x; ++x) put(x, y, boxHorizontal, attr);
        if (r.a.x - 1 < area.a.x) joint(area.a.x - 1, y, leftJoint);
        if (r.b.x >= area.b.x) joint(area.b.x, y, rightJoint);
    }
    for (int y = r.a.y; y < r.b.y; ++y) {
        put(r.a.x - 1, y, boxVertical, attr);
        put(r.b.x, y, boxVertical, attr);
    }
    put(r.a.x - 1, r.a.y - 1, boxTopLeft, attr);
    put(r.b.x, r.a.y - 1, boxTopRight, attr);
    put(r.a.x - 1, r.b.y, boxBottomLeft, attr);
    put(r.b.x, r.b.y, boxBottomRight, attr);
}

}  // namespace

void Group::drawSubviews() {
    if (!canvas_) return;
    Canvas& mine = *canvas_;
    OutlineArea outline = outlineArea();
    Rect outlineGlobal = outline.area.moved(mine.origin.x, mine.origin.y);
    for (View* v : subviews_) {
        if (!v->getState(sfVisible)) continue;
        Canvas child = mine;
        child.origin = mine.origin + v->origin_;
        // drawTo() cuts this clip further, to the view's own bounds. Frame and shadow lie outside
        // those, so they go on the group's canvas: the shadow after its view, but before the views
        // in front.
        child.clip = mine.clip.intersection(subviewArea(*v).moved(mine.origin.x, mine.origin.y));
        Rect global(child.origin, child.origin + v->size_);
        if (v->options & ofFramed)
            drawOutsideFrame(mine, global, getColor(outlineColour), outlineGlobal, outline.leftJoint,
                             outline.rightJoint, outline.jointAttr);
        v->drawTo(child);
        if (v->getState(sfShadow)) darkenShadow(mine, global);
    }
}

void Group::changeBounds(const Rect& bounds) {
    // Subview origins are relative to this group, so a mere move leaves them alone. size_ must be
    // set before the loop, as calcBounds() reads the owner's new size and subtracts delta for the
    // old one.
    Point delta = bounds.size() - size_;
    origin_ = bounds.a;
    size_ = bounds.size();
    if (!(delta == Point{0, 0}))
        for (View* v : subviews_) v->changeBounds(v->calcBounds(delta));
    drawView();
}

void Group::setState(uint16_t flag, bool enable) {
    View::setState(flag, enable);
    // The mask keeps other flags of the same call from spreading. Focus goes down through the
    // current view only.
    if (flag & (sfActive | sfDragging))
        for (View* v : subviews_) v->setState(flag & (sfActive | sfDragging), enable);
    if ((flag & sfFocused) && current_) current_->setState(sfFocused, enable);
}

// ---- data ------------------------------------------------------------------------

void Group::setDialogData(const DialogData& data) {
    // Values pair with data-carrying subviews by position. A short list leaves the remaining views
    // untouched, and surplus values are ignored.
    size_t next = 0;
    for (View* v : subviews_)
        if (v->hasData() && next < data.size()) v->setData(data[next++]);
}

DialogData Group::getDialogData() const {
    DialogData data;
    for (View* v : subviews_)
        if (v->hasData()) data.push_back(v->getData());
    return data;
}

}  // namespace tui
