// A one-line text input: editing keys, selection, a maximum length, scrolling.
#pragma once
#include <string>

#include "tui/views/view.h"

namespace tui {

// An editable field whose data is its own text: hasData() reports true and getData() hands out
// text_, so reading the data gives the same string as text().
class InputLine : public View {
public:
    InputLine(const Rect& bounds, int maxLength);
    // Returns a reference into the control, so it shows later edits; a caller that needs the text
    // as it was must copy it.
    const std::string& text() const { return text_; }
    void setText(std::string text);
    int maxLength() const { return maxLength_; }
    int selectionStart() const { return selStart_; }
    int selectionEnd() const { return selEnd_; }
    void selectAll(bool enable);

    void draw() override;
    void handleEvent(Event& event) override;
    void setState(uint16_t flag, bool enable) override;
    std::span<const uint8_t> getPalette() const override;
    bool hasData() const override { return true; }
    void setData(const DataField& field) override;
    DataField getData() const override { return text_; }

private:
    void insertText(std::string_view chars);
    bool deleteSelection();
    void moveCursor(int pos, bool extend);
    void adjustScroll();
    int mouseToPos(Point global) const;
    void trackMouse(Event& event);
    bool moveByKey(const KeyEvent& key);
    bool editByKey(const KeyEvent& key);
    std::string text_;
    int maxLength_;
    // All start at 0, so a new line has an empty selection at its beginning.
    int curPos_ = 0, firstPos_ = 0, selStart_ = 0, selEnd_ = 0, anchor_ = 0;
    bool overwrite_ = false;
};

}  // namespace tui
