// What the views need of the running program, without knowing the program:
// it registers itself as the host while it lives, and views reach it here.
#pragma once
#include <cstdint>

#include "tui/views/group.h"

namespace tui {

class Host {
public:
    // The running program's host, or null when none runs (views then draw
    // and route without one).
    static Host* current() { return current_; }
    // Told apart from an earlier host at the same address.
    uint64_t serial() const { return serial_; }

    virtual void requestRedraw() = 0;
    // The command set changed: views hear cmCommandSetChanged at the next idle.
    virtual void noteCommandSetChanged() = 0;
    // No event waits and none will ever come (script over, terminal gone).
    virtual bool inputGone() const = 0;
    // The view that runs the top-level loop (its loop ends with cmQuit).
    virtual const View* rootView() const = 0;
    // Where modal views run (the desktop).
    virtual Group* modalArea() = 0;
    // Runs the dialog modally on the modal area with data (when given) set
    // before and read back after a non-cancel end; destroys it. cmCancel when refused.
    virtual uint16_t executeDialog(Group* dialog, DialogData* data = nullptr) = 0;
    // A view that was destroyed while a handler could still be running.
    virtual void retire(View* view) = 0;

protected:
    Host();
    virtual ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

private:
    static Host* current_;
    uint64_t serial_;
};

}  // namespace tui
