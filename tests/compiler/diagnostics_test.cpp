// The message of every error code, as printed after a failed compilation.
#include <gtest/gtest.h>

#include "compiler/errors.h"
#include "tests/compiler/support/compile_run.h"

namespace {

// Checks the compiler's error reporting from two sides: the wording built for a code, and the exit
// code, last line and output file left by a failure. The first test fills in the session state
// that the messages quote, then compares the text of each listed code both as built directly and
// as raised. The second compiles a real source whose fault shows only in the emitting pass.
TEST(Diagnostics, MessageTable) {
  const std::pair<uint8_t, const char*> messages[] = {
      {1, "Blad: Nieznana komenda \"W\""},
      {2, "Blad: N nie jest liczba 0-255"},
      {3, "Blad: N nie jest liczba 0-65535"},
      {4, "Blad: Zly parametr w poleceniu W"},
      {5, "Blad: Brak parametru w poleceniu W"},
      {6, "Blad: Nie ma etykiety W"},
      {7, "Blad: Nie ma zmiennej W"},
      {8, "Blad: Bledny typ zmiennej W"},
      {9, "Blad: Etykieta W juz istnieje"},
      {10, "Blad: Zmienna W juz istnieje"},
      {11, "Blad: Stala W juz istnieje"},
      {12, "Blad: Procedura W juz istnieje"},
      {13, "Blad: Nie ma procedury W"},
      {14, "Blad: Brak pliku W"},
      {15, "Blad: Blad w pliku konfiguracyjnym KC.CFG"},
      {16, "Blad: Za duzo etykiet (najwyzej 255)"},
      {17, "Blad: Za duzo zmiennych (najwyzej 255)"},
      {18, "Blad: Za duzo stalych (najwyzej 255)"},
      {19, "Blad: Za duzo procedur (najwyzej 255)"},
      {20, "Blad: Brak KONIEC procedury W"},
      {21, "Blad: Program za duzy: kod i dane nie mieszcza sie w 64 KB"},
      {22, "Blad: Nie moge odczytac pliku W"},
      {23, "Blad: Plik wstawiany w petli: W"},
      {24, "Blad: Plik wynikowy jest plikiem zrodlowym: W"},
      {25, "Blad: Brak pamieci"},
  };
  kctest::StatementSession session("");
  session.state().currentWord = "W";
  session.state().numberText = "N";
  for (const auto& [code, line] : messages) {
    EXPECT_EQ(kc::errorLine(code), line);
    // The init-capture copies the code because C++17 lambdas cannot capture a structured binding
    // by name. The raised error must end the run with its own number as the exit code.
    EXPECT_EQ(session.run([code = code] { kc::raiseError(code); }), std::make_pair(int(code), std::string(line)));
  }
}

// An error in the emitting pass leaves the code written before it in the
// .COM, and no data image.
TEST(Diagnostics, EmittingPassErrorLeavesThePartialCom) {
  auto result = kctest::compileSource(kctest::source({"ZMIENNA &A", "NIC", "C-", "SKOK :BRAK", "NIC"}));
  EXPECT_EQ(result.exitCode, 6);
  EXPECT_EQ(result.lastLine(), "Blad: Nie ma etykiety :BRAK");
  // Two bytes for NIC and C-. A data image would add 00 for &A, and going on past the error would
  // add another 90.
  EXPECT_EQ(result.com, kctest::hexBytes("90 F8"));
}

}  // namespace
