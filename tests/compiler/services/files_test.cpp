#include <gtest/gtest.h>

#include <string>

#include "tests/compiler/support/golden.h"

namespace {

using golden::expectCodes;
using golden::expectErrors;
using namespace std::string_literals;

// The open's handle step for handle n (two bytes, low first), after 3Dh.
#define HANDLE_STEP(n) "72 17 8B D8 B9 " n " 3B D9 74 0A B4 46 CD 21 72 08 B4 3E CD 21 B8 " n " F8"
#define DS_IS_CS "8C C8 8E D8"

TEST(FileStatements, Forms) {
  expectCodes({
      {"USUNPLIK stary plik, 1.txt", DS_IS_CS " BA [lit] B4 41 CD 21", "stary plik, 1.txt\0"s},
      {"USU\xA5PLIK A.TXT", DS_IS_CS " BA [lit] B4 41 CD 21", "A.TXT\0"s},
      {"USUNPLIK", DS_IS_CS " BA [lit] B4 41 CD 21", "\0"s},
      {"ZMIENKATALOG $S", DS_IS_CS " BA [$S] B4 3B CD 21", "", 3},     // the sizing pass counted "$S" 00
      {"ZMIE\xA5KATALOG $n", DS_IS_CS " BA [$N] B4 3B CD 21", "", 3},  // constants too, any case
      {"TWORZKATALOG dane", DS_IS_CS " BA [lit] B4 39 CD 21", "dane\0"s},
      {"TW\xA3RZKATALOG DANE", DS_IS_CS " BA [lit] B4 39 CD 21", "DANE\0"s},
      {"USUNKATALOG dane", DS_IS_CS " BA [lit] B4 3A CD 21", "dane\0"s},
      {"USU\xA5KATALOG DANE", DS_IS_CS " BA [lit] B4 3A CD 21", "DANE\0"s},
      {"TWORZPLIK wynik.txt", "B9 00 00 " DS_IS_CS " BA [lit] B4 3C CD 21", "WYNIK.TXT\0"s},
      {"TW\xA3RZPLIK A.TXT,32", "B9 20 00 " DS_IS_CS " BA [lit] B4 3C CD 21", "A.TXT\0"s},
      {"TWORZPLIK $N", "B9 00 00 " DS_IS_CS " BA [$N] B4 3C CD 21", "", 3},
      {"OTWORZ #5,a.txt", DS_IS_CS " BA [lit] B0 02 B4 3D CD 21 " HANDLE_STEP("05 00"), "A.TXT\0"s},
      {"OTWORZ #7,A.TXT,0", DS_IS_CS " BA [lit] B0 00 B4 3D CD 21 " HANDLE_STEP("07 00"), "A.TXT\0"s},
      {"OTW\xA3RZ #$10,$S,1", DS_IS_CS " BA [$S] B0 01 B4 3D CD 21 " HANDLE_STEP("10 00"), "", 3},
      {"OTWORZ #5,A.TXT,$102", DS_IS_CS " BA [lit] B0 02 B4 3D CD 21 " HANDLE_STEP("05 00"), "A.TXT\0"s},
      {"ZAMKNIJ #5", "BB 05 00 B4 3E CD 21"},
      {"ZAMKNIJ #$FFFF", "BB FF FF B4 3E CD 21"},
      {"ZMIENNAZWE a.txt,b.txt", DS_IS_CS " 8E C0 BA [lit] BF [lit+6] B4 56 CD 21", "A.TXT\0B.TXT\0"s},
      {"ZMIE\xA5NAZW\x90 $S,$N", DS_IS_CS " 8E C0 BA [lit] BF [lit+3] B4 56 CD 21", "$S\0$N\0"s},  // no lookup
  });
}

// Literals keep what the statement adds and stay within 255 bytes.
TEST(FileStatements, LongNamesAreCutToKeepTheirZero) {
  const std::string cut = std::string(254, 'x') + '\0';
  const std::string cutUpper = std::string(254, 'Y') + '\0';
  const std::string name(300, 'y');
  expectCodes({
      {"USUNPLIK " + std::string(300, 'x'), DS_IS_CS " BA [lit] B4 41 CD 21", cut},
      {"ZMIENNAZWE " + name + "," + name, DS_IS_CS " 8E C0 BA [lit] BF [lit+255] B4 56 CD 21", cutUpper + cutUpper},
  });
}

TEST(FileStatements, Errors) {
  expectErrors({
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
  });
}

}  // namespace
