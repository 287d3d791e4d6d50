// Runs the whole editor on the in-memory terminal, in a fresh current
// directory that is removed afterwards.
#pragma once
#include <sys/stat.h>

#include <string>

#include "kcedit/ide_app.h"
#include "tests/support/screen_app_test.h"
#include "tui/controls/dialog.h"

class IdeTest : public ScreenAppTest<kcedit::IdeApp> {
protected:
    // The application on a fresh screen; the script is pushed before run().
    void start(int width = 80, int height = 25) { startApp(width, height); }
    void run() { app->run(); }
    std::string row(int y) const { return term->rowText(y); }
    bool shows(const std::string& text) const { return term->contains(text); }
    // The modal dialog in front, or null.
    tui::Dialog* shownDialog() const { return dynamic_cast<tui::Dialog*>(app->desktop()->current()); }

    // The words inside a screen rectangle, one blank between them; shadows
    // and other graphic characters count as blanks.
    std::string textIn(const tui::Rect& r) const {
        std::string out;
        for (int y = r.a.y; y < r.b.y; ++y) {
            for (char c : row(y).substr(r.a.x, r.width())) {
                bool blank = static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7F;
                if (!blank)
                    out += c;
                else if (!out.empty() && out.back() != ' ')
                    out += ' ';
            }
            if (!out.empty() && out.back() != ' ') out += ' ';
        }
        if (!out.empty() && out.back() == ' ') out.pop_back();
        return out;
    }
    // The inside of the 40 by 9 message box centred on an 80 by 25 screen.
    std::string messageBoxText() const { return textIn(tui::Rect(21, 9, 59, 16)); }
    static std::string withoutBlanks(std::string text) {
        std::erase(text, ' ');
        return text;
    }
};
