/*
 * Draws fixed text, wrapped and centred on request, and labels that pass the focus to another
 * view. wrapText splits the text into breaks, blanks and words and feeds them to LineWrapper,
 * which builds the lines. StaticText wraps again at each draw, so there are no stored lines to
 * update after a new text or size. A Label draws a single unwrapped line.
 */
#include "tui/controls/static_text.h"

#include <algorithm>
#include <cctype>

#include "tui/views/group.h"
#include "tui/views/palettes.h"

namespace tui {

namespace {

enum StaticTextColour { stText = 1 };
enum LabelColour { lbNormal = 1, lbSelected, lbHot };

// Lines of at most `width` characters, built a word and a blank at a time.
class LineWrapper {
public:
    explicit LineWrapper(int width) : width_(width) {}

    void endLine() {
        while (!line_.empty() && line_.back() == ' ') line_.pop_back();
        // An empty line is stored too, so two breaks in a row leave a blank row.
        lines_.push_back(line_);
        line_.clear();
    }
    void addBlank() {
        // Blanks at the start of a line are dropped, so indentation is lost, and so are blanks
        // beyond the width.
        if (!line_.empty() && int(line_.size()) < width_) line_ += ' ';
    }
    // A word that does not fit starts a new line; one longer than a line is cut.
    void addWord(std::string_view word) {
        // The pending line goes out first, so the pieces of a cut word follow it in order. At
        // width 3, "abcdefgh" gives "abc" and "def", and "gh" stays open for what comes next.
        if (!line_.empty() && int(line_.size() + word.size()) > width_) endLine();
        while (int(word.size()) > width_) {
            lines_.push_back(std::string(word.substr(0, width_)));
            word.remove_prefix(width_);
        }
        line_ += word;
    }
    std::vector<std::string> finish() {
        // A break at the end of the text has already closed its line, so it adds no extra row.
        if (!line_.empty()) endLine();
        return std::move(lines_);
    }

private:
    int width_;
    std::vector<std::string> lines_;
    std::string line_;
};

}  // namespace

std::vector<std::string> wrapText(std::string_view text, int width) {
    // With width 0 the cutting loop in addWord would never shorten the word and never end.
    if (width <= 0) return {};
    LineWrapper wrapper(width);
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            // CR LF, a lone CR and a lone LF each end one line.
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            wrapper.endLine();
        } else if (c == ' ') {
            wrapper.addBlank();
            ++i;
        } else {
            size_t end = std::min(text.find_first_of(" \r\n", i), text.size());
            wrapper.addWord(text.substr(i, end - i));
            i = end;
        }
    }
    return wrapper.finish();
}

StaticText::StaticText(const Rect& bounds, std::string text, bool centred)
    : View(bounds), text_(std::move(text)), centred_(centred) {}

void StaticText::draw() {
    uint8_t attr = getColor(stText);
    std::vector<std::string> lines = wrapText(text_, size_.x);
    DrawBuffer line(size_.x);
    for (int y = 0; y < size_.y; ++y) {
        line.fill(0, size_.x, ' ', attr);
        if (y < int(lines.size())) {
            // Wrapped lines are at most size_.x wide, so x is not negative; 7 characters in 20
            // cells start at 6.
            int x = centred_ ? (size_.x - int(lines[y].size())) / 2 : 0;
            line.putText(x, lines[y], attr);
        }
        writeLine(0, y, size_.x, 1, line);
    }
}

std::span<const uint8_t> StaticText::getPalette() const { return palettes::staticText; }

Label::Label(const Rect& bounds, std::string text, View* link) : StaticText(bounds, std::move(text)), link_(link) {
    options |= ofPreProcess | ofPostProcess;
    eventMask |= evBroadcast;
}

void Label::draw() {
    bool lit = link_ && link_->getState(sfFocused);
    uint8_t attr = getColor(lit ? lbSelected : lbNormal);
    DrawBuffer line(size_.x);
    line.fill(0, size_.x, ' ', attr);
    line.putHotText(1, text(), attr, getColor(lbHot));
    writeLine(0, 0, size_.x, 1, line);
}

void Label::handleEvent(Event& event) {
    View::handleEvent(event);
    auto focusLink = [&] {
        // The event is used up even when the link is null, disabled or not selectable.
        if (link_ && (link_->options & ofSelectable) && !link_->getState(sfDisabled)) link_->focus();
        clearEvent(event);
    };
    if (event.what == evMouseDown) {
        focusLink();
    } else if (event.what == evKeyDown) {
        char hot = hotLetter(text());
        if (!hot) return;
        Group* group = owner();
        bool byAlt = event.key.keyCode == altCodeOf(hot);
        // A plain letter counts only in the post-process phase, after the focused view has had the
        // key, so typing into a text field does not trigger labels. Alt with the letter works in
        // either phase.
        bool byLetter = group && group->phase() == Phase::postProcess && event.key.charCode() != 0 &&
                        std::toupper(event.key.charCode()) == hot;
        if (byAlt || byLetter) focusLink();
    }
}

std::span<const uint8_t> Label::getPalette() const { return palettes::label; }

}  // namespace tui
