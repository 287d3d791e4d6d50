// The bundled example programs and what they print, shared by the runs in
// the DOS machine and under DOSBox.
#pragma once
#include <string>

namespace programs {

// The bytes of examples/<name> in the source tree.
std::string exampleSource(const std::string& name);

// Output that needs no input (Mazowia bytes as written by the programs).
inline const std::string expectedHelloOutput = "Witaj, \x9Ewiecie!\r\nTo jest program w j\x91zyku Kolcan.\r\n";
inline const std::string expectedLiczOutput =
    "Licz\x91 do dziesi\x91"
    "ciu:\r\n001\r\n002\r\n003\r\n004\r\n005\r\n006\r\n007\r\n008\r\n009\r\n010\r\n"
    "Koniec liczenia.\r\n";
inline const std::string expectedKopiujOutput = "Kopiowanie ZRODLO.TXT do KOPIA.TXT\r\nGotowe.\r\n";
inline const std::string expectedEkranOutput = "Kolcan na ekranie tekstowymNaci\x9Enij dowolny klawisz...";
// The guessing game's input under DOSBox: a name, then every digit in turn.
inline const std::string zgadnijInput = "Ola\r0123456789";
// What the game prints for that input and the secret digit, with the typed
// digits echoed or (input redirected from a file) not.
std::string expectedZgadnijOutput(int secret, bool digitsEchoed);

inline const std::string expectedMyszOutput = "Kliknij lewym przyciskiem myszy...\r\nKolumna 040, wiersz 012\r\n";

}  // namespace programs
