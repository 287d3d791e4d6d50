/*
 * Finds the help text for a statement word from a fixed table built into the program. Each row
 * pairs the ASCII spelling with the Polish one in UTF-8, next to the forms and a summary. A lookup
 * folds the word to capitals, turns that into UTF-8, then walks the rows and accepts a match on
 * either spelling. The table is constant, so the two functions may be called in any order, and the
 * rows they hand out stay valid as long as the program runs.
 */
#include "kcls/statement_help.h"

#include <algorithm>
#include <string>

#include "common/mazowia.h"
#include "compiler/diagnostics.h"

namespace kcls {

namespace {

// One row per statement, in the order the guide documents them. A form
// is what a user writes; the summary is the guide's, word for word.
constexpr StatementHelp statementTable[] = {
    // clang-format off
    {"ZMIENNA",        "ZMIENNA",        "ZMIENNA %NAME\nZMIENNA &NAME\nZMIENNA $NAME",                       "declare a variable"},
    {"STALA",          "STAŁA",          "STALA %NAME=number\nSTALA &NAME=number\nSTALA $NAME=text",          "declare a constant"},
    {"LADUJ",          "ŁADUJ",          "LADUJ\nLADUJ BAJT\nLADUJ SLOWO",                                    "load and store through SI and DI"},
    {"USTAW",          "USTAW",          "USTAW\nUSTAW BAJT\nUSTAW SLOWO",                                    "load and store through SI and DI"},
    {"ZWIEKSZ",        "ZWIĘKSZ",        "ZWIEKSZ target\nZWIEKSZ target, amount",                            "add and subtract"},
    {"ZMNIEJSZ",       "ZMNIEJSZ",       "ZMNIEJSZ target\nZMNIEJSZ target, amount",                          "add and subtract"},
    {"I-",             "I-",             "I-",                                                                "interrupts off"},
    {"I+",             "I+",             "I+",                                                                "interrupts on"},
    {"D-",             "D-",             "D-",                                                                "direction flag clear"},
    {"D+",             "D+",             "D+",                                                                "direction flag set"},
    {"C-",             "C-",             "C-",                                                                "carry clear"},
    {"C+",             "C+",             "C+",                                                                "carry set"},
    {"POROWNAJ",       "PORÓWNAJ",       "POROWNAJ register, number\nPOROWNAJ %variable, number\n"
                                         "POROWNAJ &variable, number",                                        "compare"},
    {"SKOK",           "SKOK",           "SKOK :L",                                                           "always"},
    {"&SKOK",          "&SKOK",          "&SKOK :L",                                                          "A = B"},
    {"<>SKOK",         "<>SKOK",         "<>SKOK :L",                                                         "A ≠ B"},
    {"<SKOK",          "<SKOK",          "<SKOK :L",                                                          "A < B"},
    {">SKOK",          ">SKOK",          ">SKOK :L",                                                          "A > B"},
    {"<&SKOK",         "<&SKOK",         "<&SKOK :L",                                                         "A ≤ B"},
    {">&SKOK",         ">&SKOK",         ">&SKOK :L",                                                         "A ≥ B"},
    {"PROCEDURA",      "PROCEDURA",      "PROCEDURA NAME()",                                                  "start of the procedure NAME()"},
    {"KONIEC",         "KONIEC",         "KONIEC\nKONIEC NAME()",                                             "end of the program"},
    {"NIC",            "NIC",            "NIC",                                                               "no operation"},
    {"PISZ",           "PISZ",           "PISZ\nPISZ text\nPISZ name\nPISZ #handle,text\nPISZ #handle,name",  "write a text"},
    {"PISZL",          "PISZL",          "PISZL\nPISZL text\nPISZL name\nPISZL #handle,text\n"
                                         "PISZL #handle,name",                                                "write a text"},
    {"PISZ8",          "PISZ8",          "PISZ8\nPISZ8 register\nPISZ8 name",                                 "write a byte as three digits"},
    {"CZYTAJ",         "CZYTAJ",         "CZYTAJ\nCZYTAJ $NAME",                                              "read a character or a line"},
    {"KLAWISZ",        "KLAWISZ",        "KLAWISZ",                                                           "wait for a key"},
    {"CZYSC",          "CZYŚĆ",          "CZYSC [attribute (BH), default 7]",                                 "clear the screen"},
    {"POZYCJA",        "POZYCJA",        "POZYCJA column (DL), row (DH)",                                     "move the cursor"},
    {"TRYB",           "TRYB",           "TRYB mode (AL)",                                                    "set the video mode"},
    {"PUNKT",          "PUNKT",          "PUNKT x (CX), y (DX), colour (AL)",                                 "draw a pixel"},
    {"PISZZNAK",       "PISZZNAK",       "PISZZNAK character (AL) [, attribute (BL), default 7 "
                                         "[, count (CX), default 1]]",                                        "write the character with its attribute at the cursor"},
    {"POKAZMYSZ",      "POKAŻMYSZ",      "POKAZMYSZ",                                                         "show the pointer"},
    {"UKRYJMYSZ",      "UKRYJMYSZ",      "UKRYJMYSZ",                                                         "hide the pointer"},
    {"STANPRZYCISKOW", "STANPRZYCISKÓW", "STANPRZYCISKOW\nSTANPRZYCISKOW !",                                  "buttons and position"},
    {"TWORZPLIK",      "TWÓRZPLIK",      "TWORZPLIK name [, attributes, default 0]",                          "create or empty a file"},
    {"OTWORZ",         "OTWÓRZ",         "OTWORZ #handle, name [, mode, default 2]",                          "open, then make the file that handle"},
    {"ZAMKNIJ",        "ZAMKNIJ",        "ZAMKNIJ #handle",                                                   "close"},
    {"USUNPLIK",       "USUŃPLIK",       "USUNPLIK name",                                                     "delete a file"},
    {"ZMIENNAZWE",     "ZMIEŃNAZWĘ",     "ZMIENNAZWE old name, new name",                                     "rename or move a file"},
    {"TWORZKATALOG",   "TWÓRZKATALOG",   "TWORZKATALOG name",                                                 "create a directory"},
    {"USUNKATALOG",    "USUŃKATALOG",    "USUNKATALOG name",                                                  "remove an empty directory"},
    {"ZMIENKATALOG",   "ZMIEŃKATALOG",   "ZMIENKATALOG name",                                                 "change the current directory"},
    {"DOPORTU",        "DOPORTU",        "DOPORTU",                                                           "out dx,al"},
    {"ZPORTU",         "ZPORTU",         "ZPORTU",                                                            "in al,dx"},
    {"PRZERWANIE",     "PRZERWANIE",     "PRZERWANIE interrupt number, 0 to 255",                             "calls any software interrupt with the registers as the program set them"},
    {"CZEKAJ",         "CZEKAJ",         "CZEKAJ count, 0 to 65535",                                          "waits count × 65,536 microseconds"},
    {"LOSOWA8",        "LOSOWA8",        "LOSOWA8",                                                           "AL := low byte of the BIOS tick count XOR AAh"},
    {"LOSOWA16",       "LOSOWA16",       "LOSOWA16",                                                          "AX := low word of the tick count XOR AAAAh"},
    {"#",              "#",              "# 205,33\n#INT21 $CD,$21\n#WSTAW NAME",                             "machine code the language has no statement for"},
    // clang-format on
};

}  // namespace

// The span covers the table itself and not a copy, and takes its size from the array, so a new row
// shows up here with no count to update. The string views in a row point at literals, so a caller
// may keep a row or a pointer to it and must not free it. Rows come out in table order, so moving
// one changes what a caller walking the span sees first.
std::span<const StatementHelp> statementHelp() { return statementTable; }

// A Mazowia spelling is told by its letters in UTF-8, as the display holds them.
const StatementHelp* findStatementHelp(std::string_view word) {
  // Both spellings in the table are in capitals, so the word is folded first: "zwieksz" becomes
  // "ZWIEKSZ" and equals that row's ASCII word. The copy leaves the caller's bytes as they are.
  // The result is still in Mazowia, one byte a letter, which is why it can be tried against the
  // ASCII column but not, when it has Polish letters, against the display.
  const std::string upper = common::polishUpCase(std::string(word));
  // This has to start from the folded word, as the display column has capitals only. A Mazowia
  // "zwiększ" arrives here as the bytes of "ZWIĘKSZ", which equal no ASCII word, and leaves as
  // UTF-8, which equals the display of that row. A word such as SKOK, spelled the same in both
  // columns, needs no conversion and is already found by its ASCII spelling.
  const std::string polish = kc::readableText(upper);
  // Whole strings are compared, not prefixes, so PISZL does not stop at the PISZ row, and row
  // order has no effect on the result while no spelling stands in two rows. Signs are part of the
  // word: "&SKOK" finds the jump for A = B, "SKOK" alone the one taken always, and "#INT21" finds
  // nothing because its row holds just "#". A word with only some of its Polish letters, such as
  // "ZMIEŃNAZWE", equals neither ZMIENNAZWE nor ZMIEŃNAZWĘ and is not found.
  const auto found = std::find_if(std::begin(statementTable), std::end(statementTable), [&](const StatementHelp& help) {
    return help.word == upper || help.display == polish;
  });
  // The end pointer is one past the last row and must not be read, so a miss becomes nullptr and
  // callers have to test for it. A hit points into the static table.
  return found == std::end(statementTable) ? nullptr : found;
}

}  // namespace kcls
