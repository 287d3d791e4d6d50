#include "tui/terminal/key_decoder.h"

#include <array>
#include <cstdlib>

#include "tui/terminal/charset.h"

namespace tui {

namespace {

constexpr char esc = '\x1B';

// Keys with modifier variants: the plain, Shift, Ctrl and Alt codes (0: the
// plain code with the shift state only).
struct KeyVariants {
    uint16_t plain, shift, ctrl, alt;
};

constexpr KeyVariants kUp{kbUp, 0, kbCtrlUp, 0}, kDown{kbDown, 0, kbCtrlDown, 0};
constexpr KeyVariants kLeft{kbLeft, 0, kbCtrlLeft, 0}, kRight{kbRight, 0, kbCtrlRight, 0};
constexpr KeyVariants kHome{kbHome, 0, kbCtrlHome, 0}, kEnd{kbEnd, 0, kbCtrlEnd, 0};
constexpr KeyVariants kPgUp{kbPgUp, 0, kbCtrlPgUp, 0}, kPgDn{kbPgDn, 0, kbCtrlPgDn, 0};
constexpr KeyVariants kIns{kbIns, kbShiftIns, kbCtrlIns, 0}, kDel{kbDel, kbShiftDel, kbCtrlDel, 0};

constexpr std::array<KeyVariants, 12> functionKeys = {{
    // clang-format off
    {kbF1, kbShiftF1, kbCtrlF1, kbAltF1},     {kbF2, kbShiftF2, kbCtrlF2, kbAltF2},
    {kbF3, kbShiftF3, kbCtrlF3, kbAltF3},     {kbF4, kbShiftF4, kbCtrlF4, kbAltF4},
    {kbF5, kbShiftF5, kbCtrlF5, kbAltF5},     {kbF6, kbShiftF6, kbCtrlF6, kbAltF6},
    {kbF7, kbShiftF7, kbCtrlF7, kbAltF7},     {kbF8, kbShiftF8, kbCtrlF8, kbAltF8},
    {kbF9, kbShiftF9, kbCtrlF9, kbAltF9},     {kbF10, kbShiftF10, kbCtrlF10, kbAltF10},
    {kbF11, kbShiftF11, kbCtrlF11, kbAltF11}, {kbF12, kbShiftF12, kbCtrlF12, kbAltF12},
    // clang-format on
}};
constexpr KeyVariants fn(int n) { return functionKeys[n - 1]; }

// CSI number ~ (xterm, tmux, rxvt, the Linux console).
struct TildeKey {
    int number;
    KeyVariants key;
    uint8_t impliedShift;  // the Linux console sends Shift+F3..F10 as keys of their own
};
constexpr TildeKey tildeKeys[] = {
    // clang-format off
    {1, kHome, 0},  {2, kIns, 0},   {3, kDel, 0},   {4, kEnd, 0},   {5, kPgUp, 0},  {6, kPgDn, 0},
    {7, kHome, 0},  {8, kEnd, 0},   {11, fn(1), 0}, {12, fn(2), 0}, {13, fn(3), 0}, {14, fn(4), 0},
    {15, fn(5), 0}, {17, fn(6), 0}, {18, fn(7), 0}, {19, fn(8), 0}, {20, fn(9), 0}, {21, fn(10), 0},
    {23, fn(11), 0}, {24, fn(12), 0},
    {25, fn(3), kbShift}, {26, fn(4), kbShift}, {28, fn(5), kbShift}, {29, fn(6), kbShift},
    {31, fn(7), kbShift}, {32, fn(8), kbShift}, {33, fn(9), kbShift}, {34, fn(10), kbShift},
    // clang-format on
};

// CSI [1;mod] letter and SS3 letter.
struct LetterKey {
    char letter;
    KeyVariants key;
};
constexpr LetterKey letterKeys[] = {
    // clang-format off
    {'A', kUp},    {'B', kDown},  {'C', kRight}, {'D', kLeft},  {'H', kHome},  {'F', kEnd},
    {'P', fn(1)},  {'Q', fn(2)},  {'R', fn(3)},  {'S', fn(4)},
    // clang-format on
};
// The Linux console's F1-F5: CSI [ A..E.
constexpr KeyVariants linuxConsoleF[] = {fn(1), fn(2), fn(3), fn(4), fn(5)};

// rxvt marks Shift, Ctrl and both on CSI number keys by the final byte, and
// sends Shift+arrows as CSI a..d, Ctrl+arrows as SS3 a..d.
struct RxvtFinal {
    char final;
    uint8_t state;
};
constexpr RxvtFinal rxvtFinals[] = {{'~', 0}, {'$', kbShift}, {'^', kbCtrlShift}, {'@', kbShift | kbCtrlShift}};
constexpr KeyVariants rxvtArrows[] = {kUp, kDown, kRight, kLeft};  // a b c d

// xterm's modifier parameter (1 + bits: 1 Shift, 2 Alt, 4 Ctrl) to our shift state.
uint8_t shiftStateOf(int modifier) {
    int bits = modifier > 1 ? modifier - 1 : 0;
    uint8_t state = 0;
    if (bits & 1) state |= kbShift;
    if (bits & 2) state |= kbAltShift;
    if (bits & 4) state |= kbCtrlShift;
    return state;
}

Event keyWithState(const KeyVariants& k, uint8_t state) {
    uint16_t code = k.plain;
    if ((state & kbAltShift) && k.alt)
        code = k.alt;
    else if ((state & kbCtrlShift) && k.ctrl)
        code = k.ctrl;
    else if ((state & kbShift) && k.shift)
        code = k.shift;
    return Event::keyDown(code, state);
}

// A single byte outside escape sequences.
Event plainByte(uint8_t b) {
    switch (b) {
    case 0x0D: return Event::keyDown(kbEnter);
    case 0x09: return Event::keyDown(kbTab);
    case 0x7F:
    case 0x08: return Event::keyDown(kbBack);
    case 0x0A: return Event::keyDown(kbCtrlEnter, kbCtrlShift);
    case 0x00: return Event::keyDown(kbNoKey);
    }
    if (b >= 1 && b <= 26) {  // Ctrl+letter keeps the letter's scan code
        return Event::keyDown(uint16_t((scanCodeOf(char('A' + b - 1)) << 8) | b), kbCtrlShift);
    }
    return Event::keyDown(charKeyCode(b));
}

// Alt held with a plain key (ESC before it): terminals that send Alt that way
// send it for function keys too (ESC ESC O S is Alt+F4).
Event withAlt(Event e) {
    uint8_t ch = e.key.charCode();
    if (e.key.keyCode == kbBack) return Event::keyDown(kbAltBack, kbAltShift);
    for (const KeyVariants& k : functionKeys)
        if (k.plain == e.key.keyCode) return Event::keyDown(k.alt, uint8_t(e.key.shiftState | kbAltShift));
    if (ch >= 'a' && ch <= 'z') ch = uint8_t(ch - 'a' + 'A');
    if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) return Event::keyDown(altCodeOf(char(ch)), kbAltShift);
    if (ch == '-') return Event::keyDown(kbAltMinus, kbAltShift);
    if (ch == '=') return Event::keyDown(kbAltEqual, kbAltShift);
    if (ch == ' ') return Event::keyDown(kbAltSpace, kbAltShift);
    e.key.shiftState |= kbAltShift;
    return e;
}

// Length of a UTF-8 sequence from its first byte (1 for stray bytes).
size_t utf8Length(uint8_t b) {
    if (b >= 0xF0 && b < 0xF8) return 4;
    if (b >= 0xE0) return b < 0xF0 ? 3 : 1;
    if (b >= 0xC2 && b < 0xE0) return 2;
    return 1;
}

// Decodes one UTF-8 character; -1 when it is not one the screen's set holds.
int decodeUtf8(std::string_view s, size_t len) {
    uint8_t b = uint8_t(s[0]);
    if (len == 1) return b < 0x80 ? b : -1;
    char32_t c = b & (0x7F >> len);
    for (size_t i = 1; i < len; ++i) {
        uint8_t cont = uint8_t(s[i]);
        if ((cont & 0xC0) != 0x80) return -1;
        c = (c << 6) | (cont & 0x3F);
    }
    return codeOfGlyph(c);
}

struct CsiParts {
    char prefix = 0;  // '<', '?', '>' or 0
    int params[4] = {0, 0, 0, 0};
    int count = 0;
    char final = 0;
    size_t length = 0;  // bytes from the ESC
};

// Parses ESC [ ... final; length 0 when incomplete, final 0 when malformed.
CsiParts parseCsi(std::string_view s) {
    CsiParts p;
    size_t i = 2;
    if (i < s.size() && (s[i] == '<' || s[i] == '?' || s[i] == '>')) p.prefix = s[i++];
    bool digits = false;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c >= '0' && c <= '9') {
            if (p.count < 4 && p.params[p.count] < 100000) p.params[p.count] = p.params[p.count] * 10 + (c - '0');
            digits = true;
        } else if (c == ';' || c == ':') {
            if (p.count < 4) ++p.count;
            digits = false;
        } else if ((c >= 0x40 && c <= 0x7E) || c == '$') {
            if (digits || p.count > 0) ++p.count;
            if (p.count > 4) p.count = 4;
            p.final = c;
            p.length = i + 1;
            return p;
        } else if (c < 0x20 || c > 0x7E) {
            p.length = i;  // broken off: drop what came so far
            return p;
        }
        if (i > 40) {  // no real sequence is this long
            p.length = i;
            return p;
        }
    }
    return p;
}

void mouseFromSgr(const CsiParts& p, std::vector<Event>& out) {
    if (p.count < 3) return;
    int code = p.params[0];
    Point where{p.params[1] - 1, p.params[2] - 1};
    if (where.x < 0 || where.y < 0) return;
    uint8_t state = 0;
    if (code & 4) state |= kbShift;
    if (code & 8) state |= kbAltShift;
    if (code & 16) state |= kbCtrlShift;
    static constexpr uint8_t buttonBits[4] = {mbLeftButton, mbMiddleButton, mbRightButton, 0};
    Event e;
    if (code & 64) {
        if ((code & 3) > 1) return;  // horizontal wheel
        e = Event::mouseEvent(evMouseWheel, where, 0);
        e.mouse.wheel = (code & 1) ? 1 : -1;
    } else if (code & 32) {
        e = Event::mouseEvent(evMouseMove, where, buttonBits[code & 3]);
    } else if (p.final == 'm') {
        e = Event::mouseEvent(evMouseUp, where, buttonBits[code & 3]);
    } else {
        if ((code & 3) == 3) return;
        e = Event::mouseEvent(evMouseDown, where, buttonBits[code & 3]);
    }
    e.mouse.shiftState = state;
    out.push_back(e);
}

// CSI number;mod ~ (and rxvt's $ ^ @ finals): the keys of tildeKeys, and
// xterm's modifyOtherKeys form 27;mod;char~.
bool numberedToKey(const CsiParts& p, const RxvtFinal& numbered, std::vector<Event>& out) {
    uint8_t state = uint8_t(shiftStateOf(p.count >= 2 ? p.params[1] : 1) | numbered.state);
    if (p.params[0] == 27 && p.count >= 3) {
        Event e = plainByte(uint8_t(p.params[2] & 0xFF));
        uint8_t mods = shiftStateOf(p.params[1]);
        if (mods & kbAltShift) e = withAlt(e);
        e.key.shiftState |= mods;
        out.push_back(e);
        return true;
    }
    for (const TildeKey& t : tildeKeys)
        if (t.number == p.params[0]) {
            out.push_back(keyWithState(t.key, uint8_t(state | t.impliedShift)));
            return true;
        }
    return false;
}

bool csiToKey(const CsiParts& p, std::vector<Event>& out) {
    uint8_t state = shiftStateOf(p.count >= 2 ? p.params[1] : 1);
    const RxvtFinal* numbered = nullptr;
    for (const RxvtFinal& f : rxvtFinals)
        if (f.final == p.final && p.count >= 1) numbered = &f;
    if (numbered) return numberedToKey(p, *numbered, out);
    if (p.final == 'Z') {
        out.push_back(Event::keyDown(kbShiftTab, kbShift));
        return true;
    }
    if (p.final >= 'a' && p.final <= 'd' && p.count == 0) {
        out.push_back(keyWithState(rxvtArrows[p.final - 'a'], kbShift));
        return true;
    }
    if (p.final == 'u' && p.count >= 1) {  // CSI char;mod u
        Event e = plainByte(uint8_t(p.params[0] & 0xFF));
        if (state & kbAltShift) e = withAlt(e);
        e.key.shiftState |= state;
        out.push_back(e);
        return true;
    }
    for (const LetterKey& l : letterKeys)
        if (l.letter == p.final) {
            out.push_back(keyWithState(l.key, state));
            return true;
        }
    return false;
}

constexpr std::string_view pasteEndMarker = "\x1B[201~";

// Bytes at the end of s that could be the start of the paste's end marker.
size_t possibleMarkerStart(std::string_view s) {
    size_t keep = 0;
    for (size_t k = 1; k < pasteEndMarker.size() && k <= s.size(); ++k)
        if (s.substr(s.size() - k) == pasteEndMarker.substr(0, k)) keep = k;
    return keep;
}

// Adds pasted bytes to text as screen characters, CR and CR LF as one line
// end; returns the bytes used. A character cut off at the end waits for the
// rest unless the paste is whole.
size_t appendPasted(std::string_view s, bool whole, std::string& text) {
    size_t i = 0;
    while (i < s.size()) {
        uint8_t b = uint8_t(s[i]);
        size_t len = utf8Length(b);
        if (i + len > s.size()) {
            if (!whole) break;
            len = s.size() - i;
        }
        if (b == '\r') {
            text += '\n';
            if (i + 1 < s.size() && s[i + 1] == '\n') ++len;
        } else if (len == 1 && b < 0x80) {
            text += char(b);
        } else if (int code = decodeUtf8(s.substr(i, len), len); code >= 0) {
            text += char(code);
        }
        i += len;
    }
    return i;
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, std::vector<Event>& out) {
    pending_.append(bytes);
    size_t used = 0;
    while (used < pending_.size()) {
        std::string_view rest(pending_.data() + used, pending_.size() - used);
        size_t n = inPaste_ ? decodePaste(rest, out) : decodeOne(rest, false, out);
        if (n == 0) break;
        used += n;
    }
    pending_.erase(0, used);
}

int KeyDecoder::pendingDelayMs() const {
    if (pending_.empty() || inPaste_) return -1;
    size_t csi = pending_.compare(0, 3, "\x1B\x1B[") == 0 ? 3 : pending_.compare(0, 2, "\x1B[") == 0 ? 2 : 0;
    return csi && pending_.size() > csi ? sequenceDelayMs : escapeDelayMs;
}

void KeyDecoder::flushPending(std::vector<Event>& out) {
    if (inPaste_) return;  // a paste waits for its end marker
    size_t used = 0;
    while (used < pending_.size()) {
        std::string_view rest(pending_.data() + used, pending_.size() - used);
        size_t n = decodeOne(rest, true, out);
        used += n ? n : rest.size();
    }
    pending_.clear();
}

size_t KeyDecoder::decodePaste(std::string_view s, std::vector<Event>& out) {
    size_t end = s.find(pasteEndMarker);
    bool ended = end != std::string_view::npos;
    size_t take = ended ? end : s.size() - possibleMarkerStart(s);
    size_t used = appendPasted(s.substr(0, take), ended, pasteText_);
    if (!ended || used < take) return used;
    Event e;
    e.what = evPaste;
    e.text = std::move(pasteText_);
    pasteText_.clear();
    inPaste_ = false;
    out.push_back(std::move(e));
    return take + pasteEndMarker.size();
}

size_t KeyDecoder::decodeOne(std::string_view s, bool final, std::vector<Event>& out) {
    if (s[0] != esc) return decodePlain(s, final, out);
    if (s.size() == 1) {
        if (!final) return 0;
        out.push_back(Event::keyDown(kbEsc));
        return 1;
    }
    switch (s[1]) {
    case '[': return decodeCsi(s, final, out);
    case 'O': return decodeSs3(s, final, out);
    case esc:
        // ESC ESC: Alt with an escape sequence (some terminals), or Esc twice.
        if (s.size() == 2) {
            if (!final) return 0;
            out.push_back(Event::keyDown(kbEsc));
            return 1;
        }
        return decodeWithAlt(s, final, true, out);
    default:
        // ESC and one key: Alt with that key.
        return decodeWithAlt(s, final, false, out);
    }
}

// A character: ASCII (controls as their keys) or UTF-8 of one the screen's set holds.
size_t KeyDecoder::decodePlain(std::string_view s, bool final, std::vector<Event>& out) {
    uint8_t b = uint8_t(s[0]);
    size_t len = utf8Length(b);
    if (len > 1) {
        if (s.size() < len) return final ? s.size() : 0;
        int code = decodeUtf8(s, len);
        if (code >= 0) out.push_back(Event::keyDown(charKeyCode(uint8_t(code))));
        return len;
    }
    if (b >= 0x80) return 1;  // a stray byte of no character
    out.push_back(plainByte(b));
    return 1;
}

// ESC [ ...: the Linux console's F1-F5 (ESC [ [ A), the old X10 mouse report
// (ignored), SGR mouse reports, the start of a paste, and keys.
size_t KeyDecoder::decodeCsi(std::string_view s, bool final, std::vector<Event>& out) {
    if (s.size() >= 3 && s[2] == '[') {
        if (s.size() < 4) return final ? s.size() : 0;
        int i = s[3] - 'A';
        if (i >= 0 && i < 5) out.push_back(Event::keyDown(linuxConsoleF[i].plain));
        return 4;
    }
    if (s.size() >= 3 && s[2] == 'M') {
        if (s.size() < 6) return final ? s.size() : 0;
        return 6;
    }
    CsiParts p = parseCsi(s);
    if (p.length == 0) {
        if (!final) return 0;
        if (s.size() > 2) return s.size();  // cut off in its parameters
        out.push_back(withAlt(Event::keyDown(charKeyCode('['))));
        return 2;
    }
    if (!p.final) return p.length;
    if (p.prefix == '<' && (p.final == 'M' || p.final == 'm')) {
        mouseFromSgr(p, out);
    } else if (p.final == '~' && p.params[0] == 200 && !p.prefix) {
        inPaste_ = true;
        pasteText_.clear();
    } else if (!p.prefix) {
        csiToKey(p, out);
    }
    return p.length;
}

// ESC O letter, with a modifier digit before the letter in some terminals (ESC O 5 C).
size_t KeyDecoder::decodeSs3(std::string_view s, bool final, std::vector<Event>& out) {
    if (s.size() < 3) {
        if (!final) return 0;
        out.push_back(withAlt(Event::keyDown(charKeyCode('O'))));
        return 2;
    }
    size_t at = 2;
    int modifier = 1;
    if (s[at] >= '1' && s[at] <= '9') {
        modifier = s[at] - '0';
        if (s.size() < 4) return final ? s.size() : 0;
        ++at;
    }
    for (const LetterKey& l : letterKeys)
        if (l.letter == s[at]) out.push_back(keyWithState(l.key, shiftStateOf(modifier)));
    if (s[at] >= 'a' && s[at] <= 'd') out.push_back(keyWithState(rxvtArrows[s[at] - 'a'], kbCtrlShift));
    return at + 1;
}

// ESC before what follows: that with Alt (only its keys when keysOnly).
size_t KeyDecoder::decodeWithAlt(std::string_view s, bool final, bool keysOnly, std::vector<Event>& out) {
    std::vector<Event> inner;
    size_t n = decodeOne(s.substr(1), final, inner);
    if (n == 0) return 0;
    for (Event& e : inner) {
        if (!keysOnly || e.what == evKeyDown) e = withAlt(e);
        out.push_back(e);
    }
    return n + 1;
}

}  // namespace tui
