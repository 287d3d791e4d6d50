// The key decoder: byte strings from xterm, tmux and the Linux console.
#include <gtest/gtest.h>

#include "tui/terminal/key_decoder.h"

using namespace tui;

namespace {

// Feeds all the bytes in one read to a fresh decoder. The flush stands for the escape delay
// running out, which is what turns a lone ESC into a key and settles a sequence left unfinished.
std::vector<Event> decode(std::string_view bytes, bool flush = true) {
    KeyDecoder d;
    std::vector<Event> out;
    d.feed(bytes, out);
    if (flush) d.flushPending(out);
    return out;
}

// One byte string and the single key event it must give. The shift field lists the modifier bits
// that have to be set; other bits in the event are not compared.
struct KeyCase {
    const char* bytes;
    uint16_t code;
    uint8_t shift;
};

// In the xterm forms the number after the semicolon is the modifier: 2 is Shift, 3 Alt and 5 Ctrl,
// so "1;5D" is Ctrl+Left. Some combinations have a key code of their own, while others, such as
// Shift+Up, keep the plain code and differ only in the shift state. A typed character has its code
// in the low byte, as 0x61 in 0x1E61 for a; the letters from UTF-8 have a zero high byte.
const KeyCase keyCases[] = {
    // clang-format off
    {"\x1B[A", kbUp, 0},             {"\x1B[B", kbDown, 0},           {"\x1BOC", kbRight, 0},
    {"\x1BOD", kbLeft, 0},           {"\x1B[H", kbHome, 0},           {"\x1B[F", kbEnd, 0},
    {"\x1B[1~", kbHome, 0},          {"\x1B[4~", kbEnd, 0},           {"\x1B[7~", kbHome, 0},
    {"\x1B[8~", kbEnd, 0},           {"\x1B[5~", kbPgUp, 0},          {"\x1B[6~", kbPgDn, 0},
    {"\x1B[2~", kbIns, 0},           {"\x1B[3~", kbDel, 0},
    {"\x1B[1;2A", kbUp, kbShift},    {"\x1B[1;5D", kbCtrlLeft, kbCtrlShift},
    {"\x1B[1;5C", kbCtrlRight, kbCtrlShift}, {"\x1B[1;2H", kbHome, kbShift},
    {"\x1B[5;5~", kbCtrlPgUp, kbCtrlShift},  {"\x1B[6;5~", kbCtrlPgDn, kbCtrlShift},
    {"\x1B[2;5~", kbCtrlIns, kbCtrlShift},   {"\x1B[2;2~", kbShiftIns, kbShift},
    {"\x1B[3;5~", kbCtrlDel, kbCtrlShift},   {"\x1B[3;2~", kbShiftDel, kbShift},
    {"\x1BOP", kbF1, 0},             {"\x1BOS", kbF4, 0},             {"\x1B[15~", kbF5, 0},
    {"\x1B[21~", kbF10, 0},          {"\x1B[24~", kbF12, 0},          {"\x1B[11~", kbF1, 0},
    {"\x1BOQ", kbF2, 0},             {"\x1BOR", kbF3, 0},             {"\x1B[17~", kbF6, 0},    // as tmux sends them
    {"\x1B[18~", kbF7, 0},           {"\x1B[20~", kbF9, 0},           {"\x1B[1;3P", kbAltF1, kbAltShift},
    {"\x1B[24;5~", kbCtrlF12, kbCtrlShift}, {"\x1B[1;5H", kbCtrlHome, kbCtrlShift}, {"\x1B[1;5F", kbCtrlEnd, kbCtrlShift},
    {"\x1B[15;5~", kbCtrlF5, kbCtrlShift},   {"\x1B[17;2~", kbShiftF6, kbShift},
    {"\x1B[18;2~", kbShiftF7, kbShift},      {"\x1B[1;3S", kbAltF4, kbAltShift},
    {"\x1B[1;2R", kbShiftF3, kbShift},       {"\x1B[21;3~", kbAltF10, kbAltShift},
    {"\x1B[[A", kbF1, 0},            {"\x1B[[E", kbF5, 0},            // the Linux console
    {"\x1B[29~", kbShiftF6, kbShift},        {"\x1B[31~", kbShiftF7, kbShift},
    {"\x1B[Z", kbShiftTab, kbShift},
    {"\x1B[2^", kbCtrlIns, kbCtrlShift},    {"\x1B[2$", kbShiftIns, kbShift},       // rxvt
    {"\x1B[3$", kbShiftDel, kbShift},       {"\x1B[3^", kbCtrlDel, kbCtrlShift},
    {"\x1B[15^", kbCtrlF5, kbCtrlShift},    {"\x1B[a", kbUp, kbShift},
    {"\x1BOd", kbCtrlLeft, kbCtrlShift},    {"\x1B[7@", kbCtrlHome, kbShift | kbCtrlShift},
    {"\r", kbEnter, 0},              {"\t", kbTab, 0},                {"\x7F", kbBack, 0},
    {"\x08", kbBack, 0},             {"\x01", kbCtrlA, kbCtrlShift},  {"\x19", kbCtrlY, kbCtrlShift},
    {"a", 0x1E61, 0},                {"Z", 0x2C5A, 0},                {"5", 0x0635, 0},
    {"\x1Bx", kbAltX, kbAltShift},   {"\x1BX", kbAltX, kbAltShift},   {"\x1B" "1", kbAlt1, kbAltShift},
    {"\x1B\x7F", kbAltBack, kbAltShift},     {"\x1B\x1B[A", kbUp, kbAltShift},
    {"\x1B\x1BOS", kbAltF4, kbAltShift},     {"\x1B\x1B[14~", kbAltF4, kbAltShift},  // Alt as an ESC prefix
    {"\x1B\x1B[21~", kbAltF10, kbAltShift},
    {"\x1B-", kbAltMinus, kbAltShift},      {"\x1B=", kbAltEqual, kbAltShift},      {"\x1B ", kbAltSpace, kbAltShift},
    {"\x1B", kbEsc, 0},
    {"\xC4\x85", 0x0086, 0},         {"\xC5\x81", 0x009C, 0},         {"\xC3\xB3", 0x00A2, 0},  // ą Ł ó
    {"\xE2\x96\x92", 0x00B1, 0},                                       // ▒
    {"\x1B[27;5;97~", 0x1E61, kbCtrlShift},  // modifyOtherKeys keeps the character
    // clang-format on
};

}  // namespace

TEST(KeyDecoder, TableOfSequences) {
    for (const KeyCase& c : keyCases) {
        std::vector<Event> out = decode(c.bytes);
        // Must be an ASSERT, since the lines below index out[0].
        ASSERT_EQ(out.size(), 1u) << "bytes: " << testing::PrintToString(std::string(c.bytes));
        EXPECT_EQ(out[0].what, evKeyDown);
        EXPECT_EQ(out[0].key.keyCode, c.code) << testing::PrintToString(std::string(c.bytes));
        EXPECT_EQ(out[0].key.shiftState & c.shift, c.shift) << testing::PrintToString(std::string(c.bytes));
    }
}

// Follows one decoder through its waiting states: after a bare ESC it waits escapeDelayMs, inside
// a begun sequence sequenceDelayMs, and with nothing held it reports -1.
TEST(KeyDecoder, EscapeWaitsForMoreBytesUntilFlushed) {
    KeyDecoder d;
    std::vector<Event> out;
    d.feed("\x1B", out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(d.pendingDelayMs(), KeyDecoder::escapeDelayMs);
    d.feed("[1;5", out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(d.pendingDelayMs(), KeyDecoder::sequenceDelayMs);  // surely more to come
    // The final byte joins what the two earlier feeds left behind, ESC and "[1;5", and only now
    // does an event come out.
    d.feed("D", out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].key.keyCode, kbCtrlLeft);
    // feed() appends to the vector, so the old event has to go before the next count.
    out.clear();
    d.feed("\x1B", out);
    d.flushPending(out);  // no byte within the escape delay: a lone Esc
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].key.keyCode, kbEsc);
    EXPECT_EQ(d.pendingDelayMs(), -1);
}

// Once parameters have begun, a flush discards the whole sequence; otherwise the tail "1;5" would
// be typed into the text. With only ESC and "[" there are no parameters yet, and the pair is taken
// as Alt+[.
TEST(KeyDecoder, ASequenceCutOffInItsParametersTypesNothing) {
    for (const char* cut : {"\x1B[1;5", "\x1B[<0;12;3", "\x1B\x1B[1"}) {
        std::vector<Event> out = decode(cut);
        EXPECT_TRUE(out.empty()) << testing::PrintToString(std::string(cut));
    }
    std::vector<Event> out = decode("\x1B[");  // Alt+[ itself stays a key
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].key.shiftState & kbAltShift, kbAltShift);
}

TEST(KeyDecoder, UnknownCharactersAndBrokenSequencesAreDropped) {
    // The letter after each bad input shows that the decoder drops just that input and picks up
    // again at the next byte. The literal is split because "a" is a hex digit and would otherwise
    // be read as part of the \xAC escape.
    std::vector<Event> out = decode(
        "\xE2\x82\xAC"
        "a");  // € is not in the screen's set
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].key.charCode(), 'a');
    out = decode(
        "\x1B[<0;5M"
        "b");  // a mouse report short of a coordinate
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].key.charCode(), 'b');
    out = decode(
        "\x1B[99~"
        "c");  // a key number nobody sends
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].key.charCode(), 'c');
    // Only the wrong completion is ruled out here; which events the control byte does give is left
    // open.
    out = decode("\x1B[1;5\x01");  // cut off by a control byte
    for (const Event& e : out) EXPECT_NE(e.key.keyCode, kbCtrlLeft);
}

// The expected event of one mouse report; where counts cells from 0, although the report counts
// from 1.
struct MouseCase {
    const char* bytes;
    uint16_t what;
    Point where;
    uint8_t buttons;
    int wheel;
};

TEST(KeyDecoder, SgrMouseReports) {
    // The first number holds the button, 0 for left and 2 for right, with 32 added for movement;
    // 64 and 65 are the wheel, giving -1 and 1. A final M is a press and m a release. So "0;5;3M"
    // is the left button pressed at {4, 2}.
    const MouseCase cases[] = {
        {"\x1B[<0;5;3M", evMouseDown, {4, 2}, mbLeftButton, 0},
        {"\x1B[<0;5;3m", evMouseUp, {4, 2}, mbLeftButton, 0},
        {"\x1B[<2;1;1M", evMouseDown, {0, 0}, mbRightButton, 0},
        {"\x1B[<32;6;3M", evMouseMove, {5, 2}, mbLeftButton, 0},
        {"\x1B[<64;10;20M", evMouseWheel, {9, 19}, 0, -1},
        {"\x1B[<65;10;20M", evMouseWheel, {9, 19}, 0, 1},
        {"\x1B[<0;200;60M", evMouseDown, {199, 59}, mbLeftButton, 0},
    };
    for (const MouseCase& c : cases) {
        std::vector<Event> out = decode(c.bytes);
        // Adding 1 skips the ESC byte, so that a failure message does not send a control sequence
        // to the terminal.
        ASSERT_EQ(out.size(), 1u) << c.bytes + 1;
        EXPECT_EQ(out[0].what, c.what) << c.bytes + 1;
        EXPECT_EQ(out[0].mouse.where, c.where) << c.bytes + 1;
        EXPECT_EQ(out[0].mouse.buttons, c.buttons) << c.bytes + 1;
        EXPECT_EQ(out[0].mouse.wheel, c.wheel) << c.bytes + 1;
    }
}

// Both CR LF and a lone CR become one LF, and the two UTF-8 bytes of ą become the single code
// 0x86. The x after the end marker is an ordinary key again.
TEST(KeyDecoder, BracketedPasteIsOneEventWithLineEndsAsLf) {
    std::vector<Event> out = decode("\x1B[200~ab\r\ncd\rz\xC4\x85\x1B[201~x");
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].what, evPaste);
    EXPECT_EQ(out[0].text, "ab\ncd\nz\x86");
    EXPECT_EQ(out[1].key.charCode(), 'x');
}

// The decoder has to carry its state over every cut: between the two bytes of ą and within the end
// marker, whose ESC must not be flushed as an Esc key.
TEST(KeyDecoder, PasteSplitAcrossReadsEvenInsideItsEndMarker) {
    KeyDecoder d;
    std::vector<Event> out;
    d.feed("\x1B[200~", out);  // the start marker comes in one read
    std::string all = "line one\rline\xC4\x85 two\x1B[201~";
    for (char c : all) {
        // The view covers a loop variable that is gone after this pass, so the decoder must keep
        // its own copy of the bytes.
        d.feed(std::string_view(&c, 1), out);
        d.flushPending(out);  // the escape delay passing between bytes must not end a paste
    }
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].text, "line one\nline\x86 two");
}
