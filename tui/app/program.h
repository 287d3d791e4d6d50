// The program: terminal, screen, desktop, menu bar and status line, the event
// loop and the command set. One exists at a time (Program::application()); it
// is the views' host.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tui/app/child_process.h"
#include "tui/app/desktop.h"
#include "tui/app/menu_bar.h"
#include "tui/app/status_line.h"
#include "tui/terminal/terminal.h"
#include "tui/views/group.h"
#include "tui/views/host.h"

namespace tui {

class Window;

// Run when the program is told to end, before the terminal is restored; the
// lines a hook adds to `report` are printed on standard error after it.
using TerminationHook = std::function<void(std::vector<std::string>& report)>;

class Program : public Group, public Host {
public:
    // Takes the terminal; the views come with init().
    explicit Program(std::unique_ptr<Terminal> terminal);
    ~Program() override;

    // The running program: the host, when a program is it.
    static Program* application() { return dynamic_cast<Program*>(Host::current()); }
    Terminal& terminal() { return *terminal_; }
    Desktop* desktop() const { return desktop_; }
    MenuBar* menuBar() const { return menuBar_; }

    // Runs the event loop until the quit command; returns the end command.
    uint16_t run();
    bool inputGone() const override;
    const View* rootView() const override { return this; }
    Group* modalArea() override;

    // Window and dialog creation through validation: low memory runs
    // reportOutOfMemory and destroys the view; a view that is not valid is
    // destroyed silently. Returns the view (inserted) or null.
    Window* insertWindow(Window* window);
    uint16_t executeDialog(Group* dialog, DialogData* data = nullptr) override;
    // Validation alone: the view back, or null after reporting/destroying it.
    View* validView(View* view);

    virtual void reportOutOfMemory();
    // True when the safety reserve had to be spent and cannot be taken back.
    virtual bool lowMemory() const;

    // Leaves the screen to a child process and takes it back (redraws all).
    virtual void suspend();
    virtual void resume();
    void redrawAll();

    // Suspends, prints `message` (when not empty) on the plain screen, runs
    // the child and waits for it, then resumes and redraws everything.
    ChildResult runSuspended(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& message = {});
    // Command 36: the shell (shellProgram) run suspended after shellMessage.
    virtual void dosShell();
    std::string shellMessage = "Type EXIT to return...";

    // Hang-up (or the terminal gone) or a termination signal, seen from the
    // event loop or the wait for a child: the default runs the termination
    // hooks, restores the terminal, prints their report and exits with 128 + signal.
    virtual void terminationRequested(int signal);
    void addTerminationHook(TerminationHook hook) { terminationHooks_.push_back(std::move(hook)); }

    void handleEvent(Event& event) override;
    void getEvent(Event& event) override;
    void putEvent(const Event& event) override;
    bool valid(uint16_t command) override;
    // Runs before each wait for input: window commands, status line, screen.
    virtual void idle();
    // Draws everything now (the loop does it before it waits).
    void refreshScreen();
    void requestRedraw() override { redrawWanted_ = true; }
    void noteCommandSetChanged() override { commandSetChanged_ = redrawWanted_ = true; }
    std::span<const uint8_t> getPalette() const override;
    void retire(View* view) override;

protected:
    // Call first in the derived constructor (virtual calls need the derived
    // object): builds the desktop, status line and menu bar through the
    // operations below. run() calls it when nobody did.
    void init();
    virtual StatusLine* buildStatusLine(const Rect& screen);
    virtual MenuBar* buildMenuBar(const Rect& screen);
    virtual Desktop* buildDesktop(const Rect& area);

private:
    void resizeScreen(Point size);
    void updateWindowCommands();
    void trackMouse(Event& event);
    void fitOntoDesktop(View* view) const;
    void placeCursor();

    std::unique_ptr<Terminal> terminal_;
    Desktop* desktop_ = nullptr;
    MenuBar* menuBar_ = nullptr;
    StatusLine* statusLine_ = nullptr;
    std::vector<Event> pending_;
    std::vector<View*> retired_;
    std::vector<TerminationHook> terminationHooks_;
    std::vector<Cell> frame_, shown_;
    Point screenSize_;
    bool redrawWanted_ = true;
    bool reportingLowMemory_ = false;  // the report's own box must not be refused
    bool commandSetChanged_ = false;
    // mouse tracking for double clicks and auto-repeat
    uint8_t buttonsHeld_ = 0;
    Point lastMouse_;
    Point lastClickAt_{-1, -1};
    uint64_t lastClickTime_ = 0;
    uint64_t nextAutoTime_ = 0;
};

}  // namespace tui
