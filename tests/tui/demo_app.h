// A small application on the framework, driven by the tests, the benchmark
// and the real-terminal run: windows, a dialog with every control, message
// boxes, and a tool window whose two views talk through a broadcast.
#pragma once
#include <memory>
#include <string>

#include "tui/app/program.h"
#include "tui/controls/dialog.h"

namespace demo {

using namespace tui;

inline constexpr uint16_t cmNewWindow = 100;
inline constexpr uint16_t cmShowDialog = 101;
inline constexpr uint16_t cmShowMessage = 102;
inline constexpr uint16_t cmDisabledThing = 103;
inline constexpr uint16_t cmShowPicker = 104;
inline constexpr uint16_t cmNewFixedWindow = 105;
inline constexpr uint16_t cmPicked = 910;  // broadcast: infoLong is the picked number

inline constexpr uint8_t nameHistory = 7;
inline constexpr uint16_t pickerHelp = 5;  // help context of the Picker menu item

// The picker window: a grid of 10 numbers and a line that shows the last pick.
class PickerWindow : public Window {
public:
    explicit PickerWindow(Point at);
    long shownValue() const;
};

class DemoApp : public Program {
public:
    explicit DemoApp(std::unique_ptr<Terminal> terminal, bool numberedWindows = true);

    Window* newWindow();
    Window* newFixedWindow();  // move and close only, like a tool window

    // What the last dialog and message box gave.
    uint16_t dialogResult = 0;
    DialogData dialogData;
    uint16_t messageResult = 0;
    int disabledThingRuns = 0;
    int windowsMade = 0;

    void handleEvent(Event& event) override;

protected:
    MenuBar* buildMenuBar(const Rect& screen) override;
    StatusLine* buildStatusLine(const Rect& screen) override;

private:
    void showDialog();
    bool numbered_;
};

// The dialog that showDialog runs: name (with history), options, colour
// list, OK and Cancel. Its data: name, option bits, list index.
Dialog* makeSampleDialog();

}  // namespace demo
