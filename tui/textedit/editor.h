// The editor view: shows an EditorModel in a window, turns keys, mouse and
// commands into its operations, keeps the scroll bars and the line:column
// indicator up to date and enables the editing commands while it has the focus.
#pragma once
#include <optional>
#include <string>

#include "tui/textedit/editor_model.h"
#include "tui/textedit/editor_requests.h"
#include "tui/textedit/indicator.h"
#include "tui/views/view.h"

namespace tui {

class ScrollBar;

class Editor : public View {
public:
    Editor(const Rect& bounds, ScrollBar* hScrollBar, ScrollBar* vScrollBar, Indicator* indicator,
           std::size_t capacity = maxTextSize);
    ~Editor() override;

    EditorModel& model() { return model_; }
    const EditorModel& model() const { return model_; }
    // Loads a whole text (not modified afterwards); false when it does not fit.
    bool setText(std::string_view text);
    std::string text() const { return model_.text().text(); }
    bool modified() const { return model_.modified(); }
    Point delta() const { return delta_; }
    bool isClipboard() const;

    // The editing operations behind the commands; each reports its own failure.
    void cut();
    void copy();
    void paste();
    void clear();
    void undo();
    void find();
    void replace();
    void searchAgain();

    void draw() override;
    void handleEvent(Event& event) override;
    void setState(uint16_t flag, bool enable) override;
    void changeBounds(const Rect& bounds) override;
    std::span<const uint8_t> getPalette() const override;

protected:
    // Enables the commands that apply now; all are off while no editor has the focus.
    void updateCommands();
    virtual void setCommands(bool focused);
    // After every change of text, cursor or scrolling.
    void afterChange();
    // A refused change: the size limit or no memory.
    void reportNoMemory();

private:
    bool handleKey(Event& event);
    std::optional<bool> moveByKey(uint16_t key, bool select);
    std::optional<bool> editByKey(const KeyEvent& key);
    bool handleCommand(uint16_t command);
    void handleMouse(Event& event);
    std::size_t positionAt(Point local) const;
    int lastTopLine() const;
    void scrollTo(int x, int y);
    void trackCursor(bool centre = false);
    void updateScrollBars();
    void searchThroughDialog(bool replacing);
    void doSearchReplace();
    uint16_t askReplace();
    void drawLine(DrawBuffer& line, std::size_t& pos, uint8_t normal, uint8_t selected) const;

    EditorModel model_;
    ScrollBar* hScrollBar_;
    ScrollBar* vScrollBar_;
    Indicator* indicator_;
    Point delta_;
    bool updatingScrollBars_ = false;
};

// The editor that cut, copy and paste go through; the application designates
// it, each program its own.
Editor* clipboard();
void setClipboard(Editor* editor);

// The text and options of the last find or replace, kept for "search again"
// and for the next dialog, each program its own.
SearchData& lastSearch();
bool& lastSearchWasReplace();

}  // namespace tui
