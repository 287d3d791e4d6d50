#include <gtest/gtest.h>

#include <string>

#include "tests/compiler/support/golden.h"

namespace {

using golden::expectCodes;
using golden::expectErrors;
using namespace std::string_literals;

// The BIOS clear: scroll rows 0-24 with attribute BH, then home the cursor.
#define CLEAR_REST "B9 00 00 BA 4F 18 CD 10 B4 02 B7 00 BA 00 00 CD 10"
#define CLEAR_AFTER_BH "B8 00 06 " CLEAR_REST
#define CLEAR_WITH(attribute) "B8 00 06 B7 " attribute " " CLEAR_REST

TEST(Czysc, Forms) {
  expectCodes({
      {"CZYSC", CLEAR_WITH("07")},
      {"CZY\x98\x95", CLEAR_WITH("07")},  // CZYŚĆ
      {"czy\x9e\x8d", CLEAR_WITH("07")},  // czyść
      {"CZYSC 31", CLEAR_WITH("1F")},
      {"CZYSC $1F", CLEAR_WITH("1F")},
      {"CZYSC 1000", CLEAR_WITH("64")},  // the first three characters
      {"CZYSC 300", CLEAR_WITH("2C")},   // no byte number: the reader's low byte
      {"CZYSC BL", "8A FB " CLEAR_AFTER_BH},
      {"CZYSC BH", CLEAR_AFTER_BH},
      {"CZYSC AX", CLEAR_AFTER_BH},  // no word-to-byte move
      {"CZYSC &B", "8A 3E [&B] " CLEAR_AFTER_BH},
      {"CZYSC &K", "8A 3E [&K] " CLEAR_AFTER_BH},  // a constant
      {"CZYSC %W", CLEAR_WITH("00")},              // only "&" names are loaded
      {"CZYSC niebieski", CLEAR_WITH("00")},
  });
}

TEST(Pozycja, Forms) {
  expectCodes({
      {"POZYCJA 10, 5", "BA 0A 05 B4 02 B7 00 CD 10"},
      {"POZYCJA 10", "BA 0A 00 B4 02 B7 00 CD 10"},
      {"POZYCJA 1000,2", "BA 64 02 B4 02 B7 00 CD 10"},
      {"POZYCJA 10,BL", "8A F3 B2 0A B4 02 B7 00 CD 10"},  // the move into DH first
      {"POZYCJA CL,3", "8A D1 B6 03 B4 02 B7 00 CD 10"},
      {"POZYCJA DL,DH", "B4 02 B7 00 CD 10"},
      {"POZYCJA &B,%W", "8A 16 [&B] 8A 36 [%W] B4 02 B7 00 CD 10"},
      {"POZYCJA 4,&K", "8A 36 [&K] B2 04 B4 02 B7 00 CD 10"},
  });
}

TEST(Tryb, Forms) {
  expectCodes({
      {"TRYB", "B0 00 B4 00 CD 10"},
      {"TRYB 3", "B0 03 B4 00 CD 10"},
      {"TRYB $13", "B0 13 B4 00 CD 10"},
      {"TRYB BL", "8A C3 B4 00 CD 10"},
      {"TRYB AL", "B4 00 CD 10"},
      {"TRYB &B", "A0 [&B] B4 00 CD 10"},
      {"TRYB %W", "A0 [%W] B4 00 CD 10"},  // the word's low byte
  });
}

TEST(Punkt, Forms) {
  expectCodes({
      {"PUNKT 100, 50, 4", "B9 64 00 BA 32 00 B0 04 B4 0C CD 10"},
      {"PUNKT 640", "B9 80 02 BA 00 00 B0 00 B4 0C CD 10"},
      {"PUNKT SI,DI,BL", "8B CE 8B D7 8A C3 B4 0C CD 10"},
      {"PUNKT CL,DX,AL", "B4 0C CD 10"},  // CL into CX: no pair
      {"PUNKT %W,%W,&B", "8B 0E [%W] 8B 16 [%W] A0 [&B] B4 0C CD 10"},
  });
}

TEST(PiszZnak, Forms) {
  expectCodes({
      {"PISZZNAK 65", "B0 41 B3 07 B9 01 00 B4 09 CD 10"},
      {"PISZZNAK 65,", "B0 41 B3 07 B9 01 00 B4 09 CD 10"},      // a comma with nothing after
      {"PISZZNAK 65, 200", "B0 41 B3 14 B9 01 00 B4 09 CD 10"},  // " 20": three characters
      {"PISZZNAK 65,$1E,80", "B0 41 B3 1E B9 50 00 B4 09 CD 10"},
      {"PISZZNAK AL", "B3 07 B9 01 00 B4 09 CD 10"},
      {"PISZZNAK 65,BH,DX", "B0 41 8A DF 8B CA B4 09 CD 10"},
      {"PISZZNAK &B,&K,%W", "A0 [&B] 8A 1E [&K] 8B 0E [%W] B4 09 CD 10"},
  });
}

TEST(ScreenStatements, Errors) {
  expectErrors({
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
  });
}

}  // namespace
