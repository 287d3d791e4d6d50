// A view made of views: Z order, the current view (focus), Tab order and the
// routing of events through them.
#pragma once
#include <vector>

#include "tui/views/view.h"

namespace tui {

class Group : public View {
public:
    explicit Group(const Rect& bounds);
    ~Group() override;

    // Inserts on top and takes ownership.
    void insert(View* view);
    void insertBefore(View* view, View* target);  // just behind target
    // Takes the view out; the caller owns it again.
    void remove(View* view);
    // Takes the view out and deletes it once no handler can still be using it.
    void destroy(View* view);

    // Back to front: the last one is on top.
    const std::vector<View*>& subviews() const { return subviews_; }
    View* current() const { return current_; }
    void setCurrent(View* view);
    // Tab (false) or Shift+Tab (true) order: the order of insertion, wrapping.
    void selectNext(bool backwards);
    void bringToFront(View* view);
    void sendToBack(View* view);

    Phase phase() const { return phase_; }
    uint16_t execView(View* view);  // runs view modally; inserts it first if needed

    void handleEvent(Event& event) override;
    void draw() override;
    void changeBounds(const Rect& bounds) override;
    void setState(uint16_t flag, bool enable) override;
    uint16_t execute() override;
    void endModal(uint16_t command) override;
    bool valid(uint16_t command) override;
    uint16_t getHelpCtx() const override;

    // The fields of every data-carrying subview in insertion order.
    void setDialogData(const DialogData& data);
    DialogData getDialogData() const;

    // Where a subview is drawn and can be clicked (local coordinates).
    virtual Rect subviewArea(const View& view) const;

protected:
    void focusView(View* view, bool enable);
    // Where the outlines of framed subviews may go (local coordinates), and
    // the joints where an outline meets the edge of that area (0: none).
    struct OutlineArea {
        Rect area;
        uint8_t leftJoint = 0, rightJoint = 0, jointAttr = 0;
    };
    virtual OutlineArea outlineArea() const { return {extent()}; }
    uint16_t endState_ = 0;

private:
    void routeFocused(Event& event);
    void routePositional(Event& event);
    void routeToAll(Event& event);
    void drawSubviews();
    std::vector<View*> subviews_;
    View* current_ = nullptr;
    Phase phase_ = Phase::focused;
};

}  // namespace tui
