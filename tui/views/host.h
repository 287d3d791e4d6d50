// What the views need of the running program, without knowing the program:
// it registers itself as the host while it lives, and views reach it here.
#pragma once
#include "tui/views/group.h"
#include "tui/views/program_states.h"

namespace tui {

class Host {
public:
    // The running program's host (the latest one still alive), or null when
    // none runs (views then draw and route without one).
    static Host* current();

    // What a layer keeps for one program's run (command set, history lists,
    // clipboard...): each layer defines its own state type and asks the host
    // for it, so a program never sees another's, and the state ends with it.
    template <class State>
    State& programState() {
        return states_.get<State>();
    }
    // The running host's State; with no host, one process-wide State, so
    // views used without a program behave as in a single program.
    template <class State>
    static State& currentState() {
        Host* host = current();
        return host ? host->programState<State>() : hostlessStates().get<State>();
    }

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
    static ProgramStates& hostlessStates();
    ProgramStates states_;
};

}  // namespace tui
