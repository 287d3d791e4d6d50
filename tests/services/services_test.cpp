// The code of the screen, mouse, file and machine statements, byte for byte.
#include <gtest/gtest.h>

#include "tests/services/golden.h"

namespace {

using golden::Case;
using golden::ErrorCase;
using namespace std::string_literals;

// The BIOS clear: scroll rows 0-24 with attribute BH, then home the cursor.
#define CLEAR_REST "B9 00 00 BA 4F 18 CD 10 B4 02 B7 00 BA 00 00 CD 10"
// Expects the attribute in BH already. AX = 0600 is BIOS function 06 with a count of 0, which
// blanks the window instead of scrolling it by some lines; DX = 184F ends the window at row 24,
// column 79.
#define CLEAR_AFTER_BH "B8 00 06 " CLEAR_REST
// The attribute must stay in BH up to the first CD 10, which reads it; only then is BH set to 0,
// the page for the cursor call.
#define CLEAR_WITH(attribute) "B8 00 06 B7 " attribute " " CLEAR_REST

// &B, &K, %W, $S and $N are declared by the prelude that expectCase puts in front of the line, so
// patterns can name their addresses. CZYSC 1000 is cut to 100, or 64 hex, while 300 keeps its low
// byte, 300 - 256 = 44, or 2C hex.
const Case clearScreen[] = {
    {"CZYSC", CLEAR_WITH("07")},
    {"CZY\x98\x95", CLEAR_WITH("07")},  // CZYŚĆ
    {"czy\x9e\x8d", CLEAR_WITH("07")},  // czyść
    {"CZYSC 31", CLEAR_WITH("1F")},
    {"CZYSC $1F", CLEAR_WITH("1F")},
    {"CZYSC 1000", CLEAR_WITH("64")},   // the first three characters
    {"CZYSC 300", CLEAR_WITH("2C")},    // no byte number: the reader's low byte
    {"CZYSC BL", "8A FB " CLEAR_AFTER_BH},
    {"CZYSC BH", CLEAR_AFTER_BH},
    {"CZYSC AX", CLEAR_AFTER_BH},       // no word-to-byte move
    {"CZYSC &B", "8A 3E [&B] " CLEAR_AFTER_BH},
    {"CZYSC &K", "8A 3E [&K] " CLEAR_AFTER_BH},  // a constant
    {"CZYSC %W", CLEAR_WITH("00")},     // only "&" names are loaded
    {"CZYSC niebieski", CLEAR_WITH("00")},
};

// DL is the column and DH the row. Two constants share one load of DX, low byte first, so 10, 5
// gives BA 0A 05. With any other operand the halves are loaded separately, registers and variables
// before constants.
const Case cursorPosition[] = {
    {"POZYCJA 10, 5", "BA 0A 05 B4 02 B7 00 CD 10"},
    {"POZYCJA 10", "BA 0A 00 B4 02 B7 00 CD 10"},
    {"POZYCJA 1000,2", "BA 64 02 B4 02 B7 00 CD 10"},
    {"POZYCJA 10,BL", "8A F3 B2 0A B4 02 B7 00 CD 10"},  // the move into DH first
    {"POZYCJA CL,3", "8A D1 B6 03 B4 02 B7 00 CD 10"},
    {"POZYCJA DL,DH", "B4 02 B7 00 CD 10"},
    {"POZYCJA &B,%W", "8A 16 [&B] 8A 36 [%W] B4 02 B7 00 CD 10"},
    {"POZYCJA 4,&K", "8A 36 [&K] B2 04 B4 02 B7 00 CD 10"},
};

// The mode goes to AL, so TRYB AL needs no load. TRYB 256 is refused in the error table below, not
// reduced to a low byte as CZYSC 300 is.
const Case videoMode[] = {
    {"TRYB", "B0 00 B4 00 CD 10"},
    {"TRYB 3", "B0 03 B4 00 CD 10"},
    {"TRYB $13", "B0 13 B4 00 CD 10"},
    {"TRYB BL", "8A C3 B4 00 CD 10"},
    {"TRYB AL", "B4 00 CD 10"},
    {"TRYB &B", "A0 [&B] B4 00 CD 10"},
    {"TRYB %W", "A0 [%W] B4 00 CD 10"},  // the word's low byte
};

// CX is the column, DX the row and AL the colour; an operand left out becomes 0. Coordinates are
// words, low byte first: 640 is 0280 hex, so 80 02.
const Case pixel[] = {
    {"PUNKT 100, 50, 4", "B9 64 00 BA 32 00 B0 04 B4 0C CD 10"},
    {"PUNKT 640", "B9 80 02 BA 00 00 B0 00 B4 0C CD 10"},
    {"PUNKT SI,DI,BL", "8B CE 8B D7 8A C3 B4 0C CD 10"},
    {"PUNKT CL,DX,AL", "B4 0C CD 10"},  // CL into CX: no pair
    {"PUNKT %W,%W,&B", "8B 0E [%W] 8B 16 [%W] A0 [&B] B4 0C CD 10"},
};

// AL is the character, BL the attribute and CX the repeat count, with 07 and 1 when left out. In
// "65, 200" the blank is one of the three characters kept, so 20 remains, which is 14 hex.
const Case characterWithAttribute[] = {
    {"PISZZNAK 65", "B0 41 B3 07 B9 01 00 B4 09 CD 10"},
    {"PISZZNAK 65,", "B0 41 B3 07 B9 01 00 B4 09 CD 10"},  // a comma with nothing after
    {"PISZZNAK 65, 200", "B0 41 B3 14 B9 01 00 B4 09 CD 10"},  // " 20": three characters
    {"PISZZNAK 65,$1E,80", "B0 41 B3 1E B9 50 00 B4 09 CD 10"},
    {"PISZZNAK AL", "B3 07 B9 01 00 B4 09 CD 10"},
    {"PISZZNAK 65,BH,DX", "B0 41 8A DF 8B CA B4 09 CD 10"},
    {"PISZZNAK &B,&K,%W", "A0 [&B] 8A 1E [&K] 8B 0E [%W] B4 09 CD 10"},
};

// The "!" form divides by BH = 8, which leaves the quotient in the low byte and the remainder in
// the high one: 320 in CX becomes 40, and 100 in DX becomes 12 in DL with 4 in DH. Loading BH
// overwrites the high byte of the button word, so the buttons are read from BL.
const Case mouse[] = {
    {"POKAZMYSZ", "B8 01 00 CD 33"},
    {"POKA\xA1MYSZ", "B8 01 00 CD 33"},  // POKAŻMYSZ
    {"poka\xa7mysz", "B8 01 00 CD 33"},
    {"UKRYJMYSZ", "B8 02 00 CD 33"},
    {"POKAZMYSZ NIC", "B8 01 00 CD 33 90"},  // the rest is another statement
    {"STANPRZYCISKOW", "B8 03 00 CD 33"},
    {"STANPRZYCISK\xA3W", "B8 03 00 CD 33"},  // STANPRZYCISKÓW
    {"STANPRZYCISKOW !", "B8 03 00 CD 33 B7 08 8B C1 F6 F7 8B C8 8B C2 F6 F7 8B D0"},
    {"STANPRZYCISKOW  !", "B8 03 00 CD 33"},
    {"STANPRZYCISKOW !!", "B8 03 00 CD 33"},
    {"STANPRZYCISKOW tekst", "B8 03 00 CD 33"},
};

// The open's handle step for handle n (two bytes, low first), after 3Dh.
#define HANDLE_STEP(n) "72 17 8B D8 B9 " n " 3B D9 74 0A B4 46 CD 21 72 08 B4 3E CD 21 B8 " n " F8"
// A .COM program's data lies in its code segment, while DOS expects a name at DS:DX, hence DS =
// CS.
#define DS_IS_CS "8C C8 8E D8"

// DOS chooses the handle of an open itself, so the handle step moves it to the number asked for.
// With #5, a failed open jumps over all 23 bytes (17 hex) and keeps the carry and the error in AX.
// If DOS gave 5 already, 74 0A skips to the last load; otherwise function 46 duplicates the handle
// as 5 and 3E closes the first one. Success ends with AX = 5 and the carry clear.
const Case files[] = {
    {"USUNPLIK stary plik, 1.txt", DS_IS_CS " BA [lit] B4 41 CD 21", "stary plik, 1.txt\0"s},
    {"USU\xA5PLIK A.TXT", DS_IS_CS " BA [lit] B4 41 CD 21", "A.TXT\0"s},
    {"USUNPLIK", DS_IS_CS " BA [lit] B4 41 CD 21", "\0"s},
    {"ZMIENKATALOG $S", DS_IS_CS " BA [$S] B4 3B CD 21"},
    {"ZMIE\xA5KATALOG $n", DS_IS_CS " BA [$N] B4 3B CD 21"},  // constants too, any case
    {"TWORZKATALOG dane", DS_IS_CS " BA [lit] B4 39 CD 21", "dane\0"s},
    {"TW\xA3RZKATALOG DANE", DS_IS_CS " BA [lit] B4 39 CD 21", "DANE\0"s},
    {"USUNKATALOG dane", DS_IS_CS " BA [lit] B4 3A CD 21", "dane\0"s},
    {"USU\xA5KATALOG DANE", DS_IS_CS " BA [lit] B4 3A CD 21", "DANE\0"s},
    {"TWORZPLIK wynik.txt", "B9 00 00 " DS_IS_CS " BA [lit] B4 3C CD 21", "WYNIK.TXT\0"s},
    {"TW\xA3RZPLIK A.TXT,32", "B9 20 00 " DS_IS_CS " BA [lit] B4 3C CD 21", "A.TXT\0"s},
    {"TWORZPLIK $N", "B9 00 00 " DS_IS_CS " BA [$N] B4 3C CD 21"},
    {"OTWORZ #5,a.txt", DS_IS_CS " BA [lit] B0 02 B4 3D CD 21 " HANDLE_STEP("05 00"), "A.TXT\0"s},
    {"OTWORZ #7,A.TXT,0", DS_IS_CS " BA [lit] B0 00 B4 3D CD 21 " HANDLE_STEP("07 00"), "A.TXT\0"s},
    {"OTW\xA3RZ #$10,$S,1", DS_IS_CS " BA [$S] B0 01 B4 3D CD 21 " HANDLE_STEP("10 00")},
    {"OTWORZ #5,A.TXT,$102", DS_IS_CS " BA [lit] B0 02 B4 3D CD 21 " HANDLE_STEP("05 00"), "A.TXT\0"s},
    {"ZAMKNIJ #5", "BB 05 00 B4 3E CD 21"},
    {"ZAMKNIJ #$FFFF", "BB FF FF B4 3E CD 21"},
    {"ZMIENNAZWE a.txt,b.txt", DS_IS_CS " 8E C0 BA [lit] BF [lit+6] B4 56 CD 21", "A.TXT\0B.TXT\0"s},
    {"ZMIE\xA5NAZW\x90 $S,$N", DS_IS_CS " 8E C0 BA [lit] BF [lit+3] B4 56 CD 21", "$S\0$N\0"s},  // no lookup
};

// Interrupt 3 has a one-byte form, CC. The LOSOWA statements read the BIOS tick count at 0000:046C
// and XOR it, saving DS around the read; two reads within one tick give the same value. CZEKAJ
// loads CX, the high word of the microseconds for INT 15h function 86, so 16 means 16 * 65536,
// about 1.05 seconds, plus what DX holds.
const Case machine[] = {
    {"PRZERWANIE 3", "CC"},
    {"PRZERWANIE 33", "CD 21"},
    {"PRZERWANIE 0", "CD 00"},
    {"PRZERWANIE", "CD 00"},
    {"PRZERWANIE $10", "CD 10"},
    {"PRZERWANIE 255", "CD FF"},
    {"DOPORTU", "EE"},
    {"ZPORTU", "EC"},
    {"DOPORTU ZPORTU", "EE EC"},
    {"CZEKAJ 0", "B4 86 B9 00 00 CD 15"},
    {"CZEKAJ 16", "B4 86 B9 10 00 CD 15"},
    {"CZEKAJ $FFFF", "B4 86 B9 FF FF CD 15"},
    {"CZEKAJ chwila", "B4 86 B9 00 00 CD 15"},
    {"CZEKAJ", "B4 86 B9 00 00 CD 15"},
    {"LOSOWA8", "1E 33 C0 8E D8 A0 6C 04 34 AA 1F"},
    {"LOSOWA16", "1E 33 C0 8E D8 A1 6C 04 35 AA AA 1F"},
    {"LOSOWA8 LOSOWA16", "1E 33 C0 8E D8 A0 6C 04 34 AA 1F 1E 33 C0 8E D8 A1 6C 04 35 AA AA 1F"},
};

// expectCase compiles a whole program for its case. Its ASSERTs leave only that call, so the loop
// goes on, and its trace names the statement that failed.
TEST(ServiceStatements, ClearScreen) { for (const auto& c : clearScreen) golden::expectCase(c); }
TEST(ServiceStatements, CursorPosition) { for (const auto& c : cursorPosition) golden::expectCase(c); }
TEST(ServiceStatements, VideoMode) { for (const auto& c : videoMode) golden::expectCase(c); }
TEST(ServiceStatements, Pixel) { for (const auto& c : pixel) golden::expectCase(c); }
TEST(ServiceStatements, CharacterWithAttribute) { for (const auto& c : characterWithAttribute) golden::expectCase(c); }
TEST(ServiceStatements, Mouse) { for (const auto& c : mouse) golden::expectCase(c); }
// A case without data compares an empty string, which suits declared names: their text is in the
// prelude's data.
TEST(ServiceStatements, FilesAndDirectories) { for (const auto& c : files) golden::expectCase(c); }
TEST(ServiceStatements, InterruptsPortsWaitAndRandomNumbers) { for (const auto& c : machine) golden::expectCase(c); }

// Literals keep what the statement adds and stay within 255 bytes.
TEST(ServiceStatements, LongNamesAreCutToKeepTheirZero) {
  const std::string cut = std::string(254, 'x') + '\0';
  golden::expectCase({"USUNPLIK " + std::string(300, 'x'), DS_IS_CS " BA [lit] B4 41 CD 21", cut});
  // ZMIENNAZWE turns its names into capitals, so y in the source is Y in the data.
  const std::string cutUpper = std::string(254, 'Y') + '\0';
  const std::string name(300, 'y');
  // The two names are cut separately: 510 bytes are placed, with the second name at lit+255.
  golden::expectCase({"ZMIENNAZWE " + name + "," + name, DS_IS_CS " 8E C0 BA [lit] BF [lit+255] B4 56 CD 21",
                      cutUpper + cutUpper});
}

// Exit code 2 is a bad byte number, 3 a bad word number, 4 a wrong parameter, 5 a missing one and
// 7 an undeclared name. CZEKAJ chwila compiles as 0 in the table above, but an operand of 26
// digits stops with 3.
const ErrorCase errors[] = {
    {"CZYSC &X", 7, "Nie ma zmiennej &X"},
    {"POZYCJA %X,1", 7, "Nie ma zmiennej %X"},
    {"POZYCJA 1,kolumna", 7, "Nie ma zmiennej KOLUMNA"},
    {"TRYB &X", 7, "Nie ma zmiennej &X"},
    {"PUNKT 1,2,$KOLOR", 7, "Nie ma zmiennej $KOLOR"},
    {"PISZZNAK %X", 7, "Nie ma zmiennej %X"},
    {"PISZZNAK 300", 2, "300 nie jest liczba 0-255"},
    {"TRYB 256", 2, "256 nie jest liczba 0-255"},
    {"PUNKT 1,2,999", 2, "999 nie jest liczba 0-255"},
    {"PUNKT abcdefghijklmnopqrstuvwxyz", 3, "ABCDEFGHIJKLMNOPQRSTUVWXYZ nie jest liczba 0-65535"},
    {"OTWORZ 5,A.TXT", 4, "Zly parametr w poleceniu OTWORZ"},
    {"otw\xa2rz", 4, "Zly parametr w poleceniu OTW\xA3RZ"},
    {"OTWORZ #,A.TXT", 3, " nie jest liczba 0-65535"},
    {"OTWORZ #x5,A.TXT", 3, "x5 nie jest liczba 0-65535"},
    {"OTWORZ #5,A.TXT,zapis", 3, "ZAPIS nie jest liczba 0-65535"},
    {"ZAMKNIJ 5", 4, "Zly parametr w poleceniu ZAMKNIJ"},
    {"ZAMKNIJ #", 3, " nie jest liczba 0-65535"},
    {"TWORZPLIK A.TXT,ukryty", 3, "UKRYTY nie jest liczba 0-65535"},
    {"ZMIENNAZWE", 5, "Brak parametru w poleceniu ZMIENNAZWE"},
    {"zmiennazwe A.TXT", 5, "Brak parametru w poleceniu ZMIENNAZWE"},
    {"ZMIENNAZWE A.TXT,", 5, "Brak parametru w poleceniu ZMIENNAZWE"},
    {"PRZERWANIE AX", 2, "AX nie jest liczba 0-255"},
    {"PRZERWANIE 256", 2, "256 nie jest liczba 0-255"},
    {"CZEKAJ 12345678901234567890123456", 3, "12345678901234567890123456 nie jest liczba 0-65535"},
};

// Besides the exit code and the last line printed, expectError checks that a .COM file was written
// with code 7 and with no other.
TEST(ServiceStatements, Errors) { for (const auto& c : errors) golden::expectError(c); }

}  // namespace
